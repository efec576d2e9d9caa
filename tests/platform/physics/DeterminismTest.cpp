/*
 * Runs one physics scene from scratch several times and compares hashes of the final state. Equal
 * inputs must give equal hashes, and a slightly stronger push must give a different one, which
 * shows that the equality is not trivial. Each run builds its own PhysicsScene and drives it by
 * step number alone, without a clock or random numbers.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace rb {
using test::PhysicsScene;

namespace {

/// A small busy scene: a jointed chain swinging into a stack of crates, a trigger zone, a
/// hop added now and then. Returns the world's state hash after `steps` steps; `extraPush`
/// changes one input.
std::uint64_t RunScene(int steps, float extraPush) {
    PhysicsScene s;
    s.Box("floor", {0, -0.5f, 0}, {30, 1, 30});
    s.Box("zone", {0, 1, 2}, {2, 2, 2}, nullptr, true);
    std::vector<Rigidbody*> crates;
    // Unit crates at y 0.5, 1.51, 2.52 and so on start 0.01 apart, each 0.1 further along x, so
    // the stack leans.
    for (int i = 0; i < 5; ++i)
        crates.push_back(
            &s.Body(s.Box("crate", {0.1f * static_cast<float>(i), 0.5f + i * 1.01f, 2}), false, 2));
    SceneObject& anchor = s.Box("anchor", {0, 6, -1}, {0.2f, 0.2f, 0.2f});
    Rigidbody* previous = &s.Body(anchor, true);
    SceneObject* parent = &anchor;
    std::vector<Joint*> joints;
    for (int i = 0; i < 4; ++i) {
        SceneObject& link = s.scene.CreateObject("link", parent);
        // Set in world space because each link is a child of the one before: centres at y 5.2,
        // 4.4, 3.6 and 2.8.
        link.GetTransform().SetPosition({0, 5.2f - 0.8f * static_cast<float>(i), -1});
        auto& cap = link.AddComponent<CapsuleCollider>();
        cap.SetRadius(0.15f);
        cap.SetHeight(0.8f);
        Rigidbody& body = s.Body(link, false, 1.5f);
        Joint& j = link.AddComponent<Joint>();
        j.SetConnectedBody(previous);
        // Half the capsule's height of 0.8, so the link is held at its upper end.
        j.SetAnchor({0, 0.4f, 0});
        j.SetMotorStrength(40);
        joints.push_back(&j);
        previous = &body;
        parent = &link;
    }
    SceneObject& ball = s.scene.CreateObject("ball");
    ball.GetTransform().SetLocalPosition({-3, 1, 2});
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    Rigidbody& ballBody = s.Body(ball, false, 1);
    s.scene.Awaken();
    ballBody.SetVelocity({6, 2, 0});
    for (int i = 0; i < steps; ++i) {
        float t = static_cast<float>(i) * 0.02f;
        for (Joint* j : joints) j->SetTargetRotation(Quat::Euler(60 * std::sin(3 * t), 0, 20));
        // Pushes the top crate at steps 10, 50, 90 and so on, six times in 250 steps; a run of ten
        // steps or fewer never uses extraPush.
        if (i % 40 == 10) crates[4]->AddForce({0, 300 + extraPush, 0});
        s.Step();
    }
    return s.World().StateHash();
}

}  // namespace

TEST(Determinism, TheSameInputsGiveTheSameStateTwice) {
    const std::uint64_t first = RunScene(250, 0);
    EXPECT_EQ(RunScene(250, 0), first);
    EXPECT_NE(RunScene(250, 0.001f), first) << "the hash sees a tiny change of input";
}

}  // namespace rb
