#include <gtest/gtest.h>

#include <algorithm>

#include "flow/TutorLogic.hpp"
#include "platform/input/Input.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;

// The tutorial as the assembly screen carries it: the component on the tutorial's root, the
// overlay below it and the hand on the overlay, resting at half size.
struct Tutorial {
    TutorLogic* logic = nullptr;
    SceneObject* root = nullptr;
    SceneObject* overlay = nullptr;
    SceneObject* hand = nullptr;

    Tutorial(GameFixture& fx, bool overlayShown) {
        SceneObject& assembly = fx.CreateObject("CustomizebleCanvas");
        root = &fx.CreateObject("Tutorial", &assembly);
        overlay = &fx.CreateObject("Overlay", root);
        hand = &fx.CreateObject("Hand", overlay);
        hand->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
        overlay->SetActive(overlayShown);
        logic = &root->AddComponent<TutorLogic>();
        logic->tutorial = overlay;
        logic->hand = hand;
    }
    float HandScale() const { return hand->GetTransform().LocalScale().x; }
};

TEST(TutorLogic, ShowsOnAFreshInstallationUntilTheFirstPartIsFitted) {
    GameFixture fx;
    {
        Tutorial t(fx, false);
        fx.Frame();
        EXPECT_TRUE(t.root->ActiveSelf());
        EXPECT_TRUE(t.overlay->ActiveSelf());

        // The hand pulses between its resting size and full size, 0.3 s each way.
        float biggest = 0, smallestAfter = 1;
        for (int frame = 1; frame <= 45; ++frame) {
            fx.Frame();
            const float scale = t.HandScale();
            ASSERT_GE(scale, 0.5f - 1e-4f);
            ASSERT_LE(scale, 1.0f + 1e-4f);
            if (frame <= 20) biggest = std::max(biggest, scale);
            if (frame > 20) smallestAfter = std::min(smallestAfter, scale);
        }
        EXPECT_NEAR(biggest, 1.0f, 0.03f);
        EXPECT_NEAR(smallestAfter, 0.5f, 0.03f);

        // The first part is fitted: the fitting step hides the tutorial, then stores "Tutor".
        t.logic->TutorDeactive();
        fx.prefs.WriteInt("Tutor", 1);
        EXPECT_FALSE(t.overlay->ActiveSelf());
        EXPECT_FALSE(t.root->ActiveSelf());
    }

    fx.Relaunch();
    Tutorial again(fx, true);
    fx.Frame();
    EXPECT_FALSE(again.overlay->ActiveSelf());
    EXPECT_FALSE(again.root->ActiveSelf());
    fx.Run(1.0);
    EXPECT_EQ(again.HandScale(), 0.5f) << "no pulse once the tutorial is done";
}

TEST(TutorLogic, TheHandComesBackWhenTheTouchEnds) {
    GameFixture fx;
    Tutorial t(fx, false);
    Input& input = fx.GetScene().System<Input>();
    fx.Frame();

    // The pointer goes down on the first card.
    input.PointerDown(100, 700);
    t.logic->HandDeactive();
    fx.Frame();
    fx.Frame();
    EXPECT_FALSE(t.hand->ActiveSelf()) << "hidden while the card is held";

    input.PointerUp(100, 700);
    fx.Frame();
    EXPECT_TRUE(t.hand->ActiveSelf());
    EXPECT_TRUE(t.overlay->ActiveSelf());
}

}  // namespace
}  // namespace rb
