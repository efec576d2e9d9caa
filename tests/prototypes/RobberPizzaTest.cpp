/*
 * Follows a walking robber from the hit that knocks it down to the camera moves that come after.
 * PizzaScene sets up the robber, its ragdoll parts, the camera and an onlooker, and Hit brings the
 * slice into contact. The script's flags show which phase it is in: isWalk ends with the hit,
 * isAnim is set when the onlooker starts, and the presses change isCameraSwap and cameraBack. The
 * tests sample the camera just before and just after each one-second wait.
 */
#include <gtest/gtest.h>

#include "Taps.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "prototypes/RobberPizza.hpp"

namespace rb {
using test::GameFixture;
using test::Tap;

namespace {

/// A robber walking along +z with a two-part ragdoll, the main camera behind it, and a slice
/// tagged "Pizza" that a test throws at it.
struct PizzaScene {
    GameFixture fx;
    SceneObject& camera = fx.CreateObject("Camera");
    SceneObject& camPlace = fx.CreateObject("CamPlace");
    SceneObject& robber = fx.CreateObject("Robber");
    Animator& walking = robber.AddComponent<Animator>();
    Animator& onlooker = fx.Add<Animator>("Onlooker");
    SceneObject& slice = fx.CreateObject("Slice");
    Rigidbody* parts[2] = {};
    RobberPizza& script = robber.AddComponent<RobberPizza>();

    PizzaScene() {
        camera.GetTransform().SetPosition({0, 2, -6});
        camera.AddComponent<Camera>();
        camPlace.GetTransform().SetPosition({-2, 1, -3});
        robber.AddComponent<Rigidbody>().SetKinematic(true);
        auto& zone = robber.AddComponent<BoxCollider>();
        zone.SetTrigger(true);
        zone.SetSize({0.6f, 1.8f, 0.6f});
        zone.SetCenter({0, 0.9f, 0});
        for (int i = 0; i < 2; ++i) {
            SceneObject& p = fx.CreateObject("Part" + std::to_string(i), &robber);
            p.GetTransform().SetLocalPosition({0, 0.5f + 0.8f * i, 0});
            p.AddComponent<BoxCollider>().SetSize({0.4f, 0.6f, 0.3f});
            // The parts are left dynamic here; it is the script that must make them kinematic,
            // which the first test checks after one frame.
            parts[i] = &p.AddComponent<Rigidbody>();
        }
        // Starts disabled, so finding it enabled later shows that the script did it.
        onlooker.SetEnabled(false);
        slice.SetTag("Pizza");
        // Out of reach until Hit moves it: at 0.4 units a second the robber would need about 125 s
        // to walk to z 50.
        slice.GetTransform().SetPosition({0, 1, 50});
        slice.AddComponent<Rigidbody>().SetKinematic(true);
        slice.AddComponent<BoxCollider>().SetSize({0.5f, 0.1f, 0.5f});

        SceneObject& pizza = fx.CreateObject("Pizza");
        pizza.GetTransform().SetPosition({5, 1, 0});
        script.pizza = &pizza;
        script.pizza2 = &pizza;  // the flying pizza stays out of the way
        script.camPlace = &camPlace;
        script.rbs = {parts[0], parts[1]};
        script.anim = &walking;
        script.robber = &onlooker;
    }

    Vec3 Cam() { return camera.GetTransform().Position(); }
    /// Throws the slice at the robber and runs until it falls (at most 10 frames).
    void Hit() {
        // Placed relative to where the robber is now, because it has been walking. One unit up is
        // inside its trigger zone, which spans heights 0 to 1.8.
        slice.GetTransform().SetPosition(robber.GetTransform().Position() + Vec3{0, 1, 0});
        // The loop also ends if the hit never registers, so a test should check isWalk before
        // relying on the fall.
        for (int i = 0; i < 10 && script.isWalk; ++i) fx.Frame();
    }
};

}  // namespace

TEST(RobberPizza, WalksUntilThePizzaKnocksItDownAsARagdoll) {
    PizzaScene s;
    s.fx.Frame();
    for (Rigidbody* p : s.parts) EXPECT_TRUE(p->IsKinematic());
    EXPECT_EQ(s.script.firstCamPlace, (Vec3{0, 2, -6}));
    s.fx.Run(2.5);
    // The single frame of 0.02 s and the 2.5 s run make 2.52 s of walking, so z should be about
    // 1.008.
    EXPECT_NEAR(s.robber.GetTransform().Position().z, 0.4f * 2.52f, 0.01f);

    s.Hit();
    ASSERT_FALSE(s.script.isWalk);
    EXPECT_FALSE(s.walking.Enabled());
    const Vec3 stopped = s.robber.GetTransform().Position();
    s.fx.Frame();
    for (Rigidbody* p : s.parts) {
        EXPECT_FALSE(p->IsKinematic());
        EXPECT_LT(p->Velocity().x, -1.0f);  // pushed towards -x
    }
    s.fx.Run(1);
    EXPECT_EQ(s.robber.GetTransform().Position(), stopped);
}

TEST(RobberPizza, WithNoPressTheCameraLeavesForCamPlaceOneSecondAfterTheFallAndCheersOnce) {
    PizzaScene s;
    s.fx.Run(0.5);
    s.Hit();
    ASSERT_FALSE(s.script.isWalk);

    // 0.9 s falls just inside the one-second wait, so nothing may have changed yet. The 0.2 s run
    // below brings the total to 1.1 s, just past it.
    s.fx.Run(0.9);
    EXPECT_EQ(s.Cam(), (Vec3{0, 2, -6}));
    EXPECT_FALSE(s.onlooker.Enabled());
    EXPECT_FALSE(s.script.isAnim);

    s.fx.Run(0.2);
    EXPECT_NE(s.Cam(), (Vec3{0, 2, -6}));
    EXPECT_TRUE(s.onlooker.Enabled());
    EXPECT_TRUE(s.script.isAnim);

    // It is enabled that once only.
    s.onlooker.SetEnabled(false);
    // The onlooker was switched off by hand above, so a second cheer during these 3 s would show
    // as it being enabled again.
    s.fx.Run(3);
    EXPECT_FALSE(s.onlooker.Enabled());
    EXPECT_LT(Vec3::Distance(s.Cam(), {-2, 1, -3}), 0.01f);
}

TEST(RobberPizza, PressesSendTheCameraBackThenToCamPlaceAndLaterOnlyRestartTheWait) {
    PizzaScene s;
    s.fx.Run(0.5);
    s.Hit();
    s.fx.Run(4);
    const Vec3 first{0, 2, -6}, place{-2, 1, -3};
    ASSERT_LT(Vec3::Distance(s.Cam(), place), 0.01f);

    Tap(s.fx, {100, 100});  // back to the first place, a second later
    EXPECT_TRUE(s.script.isCameraSwap);
    s.fx.Run(0.9);
    EXPECT_LT(Vec3::Distance(s.Cam(), place), 0.01f);
    s.fx.Run(3);
    EXPECT_LT(Vec3::Distance(s.Cam(), first), 0.01f);

    Tap(s.fx, {100, 100});  // to camPlace again, a second later
    EXPECT_TRUE(s.script.cameraBack);
    EXPECT_FALSE(s.script.isCameraSwap);
    s.fx.Run(0.5);
    Tap(s.fx, {100, 100});  // restarts the wait
    EXPECT_FALSE(s.script.isCameraSwap);
    // By now 1.4 s have passed since the second press but only 0.9 s since the third. The camera
    // still being at its first place proves that the third press started the wait afresh.
    s.fx.Run(0.9);
    EXPECT_LT(Vec3::Distance(s.Cam(), first), 0.01f);
    s.fx.Run(3);
    EXPECT_LT(Vec3::Distance(s.Cam(), place), 0.01f);
}

}  // namespace rb
