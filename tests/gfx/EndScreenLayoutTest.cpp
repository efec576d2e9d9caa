// The end screens of the shipped game on a 390 x 844 phone, as the scripted player reaches them:
// the white card holds what the screen shows and no more, so a failure's card ends under its
// face; the card never runs into a button; and the fight's health bars are not drawn beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "gfx/WorldSpaceUi.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"
#include "scenario/ShippedGame.hpp"

namespace rb {
namespace {

constexpr Vec2 kScreen{390, 844};
// What the card holds on one screen or another (the unlock meter with whichever of its items
// fills), and the controls beside it.
constexpr const char* kContent[] = {
    "VictoryScreen/Result",    "VictoryScreen/WinEmoji", "VictoryScreen/LooseEmoji",
    "VictoryScreen/YouUnlock", "VictoryScreen/Win0",     "VictoryScreen/Win1",
    "VictoryScreen/Win2",      "VictoryScreen/Win3",     "VictoryScreen/Meter"};
constexpr const char* kButtons[] = {"VictoryScreen/Get", "VictoryScreen/Next",
                                    "VictoryScreen/Get/NoThanks"};

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// The lowest edge of what is shown at and below an object, pixels.
float Lowest(SceneObject& o) {
    float bottom = 0;
    if (!o.ActiveInHierarchy()) return bottom;
    if (RectLayout* l = o.GetComponent<RectLayout>()) bottom = l->ScreenRect().Bottom();
    for (SceneObject* child : o.GetTransform().Children())
        bottom = std::max(bottom, Lowest(*child));
    return bottom;
}

TEST(EndScreenLayout, TheCardHoldsWhatIsShownClearOfTheButtonsAndTheBarsAreNotDrawn) {
    // With this seed the scripted player soon both wins and loses a level.
    test::ShippedGame g(test::ShippedGame::InMemory(), 8);
    g.GetScene().System<Input>().SetScreenSize(390, 844);
    Scene& scene = g.GetScene();
    SceneObject& card = g.Object("VictoryScreen/Card");
    const Image* cardImage = card.GetComponent<Image>();
    const Text* caption = g.Object("VictoryScreen/Result").GetComponent<Text>();

    std::set<std::string> seen;
    bool barsInFight = false;
    bool fought = false;
    float failedHeight = 0;
    for (int step = 0; step < 40000 && !(seen.count("Failed") && seen.count("Victory")); ++step) {
        // Looked at before the scripted player acts on it (it takes an offer at once).
        const Bot::Phase now = Bot::See(*g.game);
        const Camera* camera = Camera::Main(scene);
        if (now == Bot::Phase::Fight && camera)
            barsInFight = barsInFight || !WorldSpaceUi::Build(scene, *camera, kScreen).empty();
        // The first sight of the end screen after a fight.
        if (now == Bot::Phase::Fight) fought = true;
        const bool shown = now == Bot::Phase::EndScreen && fought;
        if (shown) fought = false;
        if (!shown) {
            g.Step();
            continue;
        }
        // A second on, once the unlock meter has settled what it shows (the player waits).
        for (int i = 0; i < 50; ++i) g.game->Frame(Clock::kFixedStep);
        const std::string result = caption->GetText();
        SCOPED_TRACE(result + " at " + std::to_string(g.Time()) + " s");
        seen.insert(result);

        ASSERT_TRUE(cardImage->IsActiveAndEnabled());
        const UiRect r = card.GetComponent<RectLayout>()->ScreenRect();
        float content = 0;
        for (const char* path : kContent) content = std::max(content, Lowest(g.Object(path)));
        // The card ends a margin under the lowest thing it holds: 30 units, a pixel each here.
        EXPECT_NEAR(r.Bottom(), content + 30, 1.0f);
        for (const char* path : kButtons) {
            SceneObject& button = g.Object(path);
            if (button.ActiveInHierarchy()) {
                EXPECT_FALSE(Overlap(r, button.GetComponent<RectLayout>()->ScreenRect())) << path;
            }
        }
        if (camera) {
            EXPECT_TRUE(WorldSpaceUi::Build(scene, *camera, kScreen).empty());
        }
        if (result == "Failed") failedHeight = r.height;
    }
    EXPECT_TRUE(barsInFight) << "the bars are drawn in a fight";
    EXPECT_TRUE(seen.count("Victory"));
    ASSERT_TRUE(seen.count("Failed"));
    // The failure holds a caption and a face: its card is far shorter than the victory's.
    EXPECT_LT(failedHeight, 300);
}

}  // namespace
}  // namespace rb
