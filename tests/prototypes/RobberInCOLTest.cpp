#include <gtest/gtest.h>

#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "prototypes/RobberInCOL.hpp"
#include "support/GameFixture.hpp"

namespace rb {
using test::GameFixture;

namespace {

/// A robber falling into a finish zone at the origin, with money 8 units away along x and z.
struct RobberScene {
    GameFixture fx;
    SceneObject& robber = fx.CreateObject("Robber");
    Rigidbody& body = robber.AddComponent<Rigidbody>();
    SphereCollider& sphere = robber.AddComponent<SphereCollider>();
    Animator& anim = robber.AddComponent<Animator>();
    SceneObject& money = fx.CreateObject("Money");
    ParticleSystem& conf = fx.Add<ParticleSystem>("Confetti", &money);
    RobberInCOL& script = robber.AddComponent<RobberInCOL>();

    explicit RobberScene(bool moneyCollider) {
        SceneObject& finish = fx.CreateObject("Finish");
        finish.SetTag("Finish");
        auto& zone = finish.AddComponent<BoxCollider>();
        zone.SetSize({2, 1, 2});
        zone.SetTrigger(true);

        robber.GetTransform().SetPosition({0, 3, 0});
        sphere.SetTrigger(true);
        anim.controller = "animation/prototypes/robber.controller.json";
        anim.SetEnabled(false);  // keeps the triggers set, so a test can read them

        money.SetTag("Money");
        money.GetTransform().SetPosition({-8, 5, 6});
        if (moneyCollider) {
            auto& box = money.AddComponent<BoxCollider>();
            box.SetTrigger(true);
            box.SetSize({1, 20, 1});
        }
        conf.Owner().SetActive(false);
        script.anim = &anim;
        script.money = &money;
        script.conf = &conf;
    }

    /// Runs until the robber starts running (at most 3 s); false if it never did.
    bool RunToFinish() {
        for (int i = 0; i < 150 && !script.isRun; ++i) fx.Frame();
        return script.isRun;
    }
};

}  // namespace

TEST(RobberInCOL, TheFinishStartsARunAtItsOwnHeightTowardsTheMoney) {
    RobberScene s(false);
    ASSERT_TRUE(s.RunToFinish());
    EXPECT_TRUE(s.body.IsKinematic());
    EXPECT_FALSE(s.sphere.IsTrigger());
    EXPECT_TRUE(s.anim.GetBool("Run"));
    EXPECT_FALSE(s.anim.GetBool("Pick"));
    EXPECT_LT(Quat::Angle(s.robber.GetTransform().Rotation(), Quat::Euler(0, 270, 0)), 0.01f);
    const float height = s.robber.GetTransform().Position().y;
    EXPECT_GT(height, 0.5f);  // caught in the zone, no longer falling

    // With nothing to stop it, it is at the money's x and z after 20 seconds, at its own height.
    s.fx.Run(10);
    const Vec3 halfway = s.robber.GetTransform().Position();
    EXPECT_LT(halfway.x, 0);
    EXPECT_FLOAT_EQ(halfway.y, height);
    s.fx.Run(10);
    EXPECT_NEAR(s.script.counter, 1.0f, 1e-3f);
    const Vec3 at = s.robber.GetTransform().Position();
    EXPECT_NEAR(at.x, -8, 1e-3f);
    EXPECT_FLOAT_EQ(at.y, height);
    EXPECT_NEAR(at.z, 6, 1e-3f);
    EXPECT_TRUE(s.script.isRun);
}

TEST(RobberInCOL, ReachesTheMoneyWithinTwentySecondsAndStopsThereAtOnce) {
    RobberScene s(true);
    ASSERT_TRUE(s.RunToFinish());
    int frames = 0;
    while (s.script.isRun && frames < 1000) {
        s.fx.Frame();
        ++frames;
    }
    EXPECT_LT(frames, 1000);  // 20 s of frames
    EXPECT_FALSE(s.script.isRun);
    EXPECT_TRUE(s.anim.GetBool("Pick"));
    EXPECT_TRUE(s.conf.Owner().ActiveSelf());
    EXPECT_TRUE(s.conf.IsPlaying());

    const Vec3 stopped = s.robber.GetTransform().Position();
    EXPECT_LT(std::abs(stopped.x + 8), 1.0f);  // touching the money's zone
    s.fx.Run(2);
    EXPECT_EQ(s.robber.GetTransform().Position(), stopped);
}

}  // namespace rb
