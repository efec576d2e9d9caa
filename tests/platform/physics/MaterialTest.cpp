/*
 * Checks that contacts follow the friction and bounce values of the collider's material, whether
 * shared, inline or left at the default. The friction tests start from one fixture, a crate
 * already sliding at 5 m/s, and compare its speed or distance with the sliding formula. The bounce
 * test drops a box in a scene of its own.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "platform/physics/PhysicsMaterial.hpp"

namespace rb {
using test::PhysicsScene;

namespace {

/// A crate sliding at 5 m/s over a long floor, whose friction material the test chooses.
struct Slide {
    // Must stay the first member: members are initialised in declaration order, and those below
    // are created in this scene.
    PhysicsScene s;
    SceneObject& floor = s.Box("floor", {0, -0.5f, 0}, {200, 1, 4});
    SceneObject& crate = s.Box("crate", {0, 0.5f, 0});
    Rigidbody& body = s.Body(crate, false, 1);
    SceneObject& materials = s.scene.CreateObject("materials");
    PhysicsMaterial& grip = materials.AddComponent<PhysicsMaterial>();
    PhysicsMaterial& ice = materials.AddComponent<PhysicsMaterial>();

    Slide() {
        ice.dynamicFriction = 0;
        ice.staticFriction = 0;
        // Minimum lets the zero win; averaged with a floor at 0.6 it would still leave 0.3.
        ice.frictionCombine = static_cast<int>(CombineRule::Minimum);
        // Keeps friction at the base from tipping the crate, so it slides as the formulas assume.
        body.SetConstraints(Freeze::Rotation);
        s.Step(5);  // settle on the floor
        body.SetVelocity({5, 0, 0});
    }
    BoxCollider& Collider() { return *crate.GetComponent<BoxCollider>(); }
};

}  // namespace

TEST(Material, DefaultFrictionStopsASlidingCrate) {
    Slide slide;
    // 100 steps are 2 s, well past the 5 / (0.6 · 9.81) ≈ 0.85 s needed to stop.
    slide.s.Step(100);
    // v² / (2 μ g) = 25 / (2 · 0.6 · 9.81) ≈ 2.1 m.
    EXPECT_NEAR(slide.crate.GetTransform().Position().x, 2.1f, 0.3f);
    EXPECT_NEAR(slide.body.Velocity().x, 0, 0.05f);
}

TEST(Material, ZeroFrictionWithTheMinimumRuleKeepsItSlidingUntilSwappedBack) {
    Slide slide;
    slide.Collider().SetMaterial(&slide.ice);
    slide.s.Step(50);
    EXPECT_NEAR(slide.body.Velocity().x, 5, 0.05f) << "no friction: no loss";

    // Swapped while touching: the grip holds from the next step.
    slide.Collider().SetMaterial(&slide.grip);
    // Ten steps are 0.2 s, in which a friction of 0.6 takes off about 1.18 m/s and leaves 3.82,
    // just under the limit.
    slide.s.Step(10);
    EXPECT_LT(slide.body.Velocity().x, 4.0f);
}

TEST(Material, InlineValuesApplyWithoutASharedMaterialAndAverageByDefault) {
    Slide slide;
    PhysicsMaterialValues slippery;
    slippery.dynamicFriction = 0;
    slide.Collider().SetInlineMaterial(slippery);
    slide.s.Step(25);
    // Average of 0 and 0.6 is 0.3: the crate loses 0.3 · 9.81 · 0.5 s ≈ 1.47 m/s.
    EXPECT_NEAR(slide.body.Velocity().x, 5 - 0.3f * 9.81f * 0.5f, 0.15f);
}

TEST(Material, BouncinessMakesAFallingBallBounce) {
    PhysicsScene s;
    SceneObject& floor = s.Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    SceneObject& ball = s.Box("ball", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody& body = s.Body(ball);
    PhysicsMaterialValues bouncy;
    bouncy.bounciness = 0.9f;
    // Maximum keeps a lower bounciness on the floor from pulling the 0.9 down.
    bouncy.bounceCombine = CombineRule::Maximum;
    ball.GetComponent<BoxCollider>()->SetInlineMaterial(bouncy);
    float best = -100;
    // The underside falls 2.75 in about 0.75 s, some 37 steps, and lands at about 7.3 m/s; 0.9 of
    // that is 6.6, so 80 steps include the rebound.
    for (int i = 0; i < 80; ++i) {
        s.Step();
        best = std::max(best, body.Velocity().y);
    }
    EXPECT_GT(best, 4.0f) << "came back up fast";
    (void)floor;
}

}  // namespace rb
