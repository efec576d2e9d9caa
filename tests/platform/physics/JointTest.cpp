#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Joint.hpp"

namespace rb {
using test::PhysicsScene;

namespace {

struct TargetCase {
    const char* name;
    const char* order;
    Vec3 startLocalEuler;
    Vec3 targetLocalEuler;
};

}  // namespace

/// A limb hangs from a pinned parent under gravity; its joint chases an animated local rotation
/// the way the active ragdoll does: target = targetLocal⁻¹ · startLocal.
class JointTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(JointTargets, TheLimbReachesTheTargetLocalRotation) {
    const TargetCase& c = GetParam();
    PhysicsScene s;
    SceneObject& parent = s.Box("upperArm", {0, 3, 0}, {0.3f, 1, 0.3f});
    s.Body(parent, true, 2);
    SceneObject& limb = s.Box("forearm", {0, 2, 0}, {0.25f, 1, 0.25f}, &parent);
    limb.GetTransform().SetLocalRotation(Quat::Euler(c.startLocalEuler));
    Rigidbody& body = s.Body(limb, false, 1.5f);
    body.SetAngularDrag(0.5f);
    Joint& joint = limb.AddComponent<Joint>();
    joint.SetConnectedBody(parent.GetComponent<Rigidbody>());
    joint.SetAnchor({0, 0.5f, 0});
    joint.SetRotateOrder(c.order);
    joint.SetMotorStrength(60);
    s.Step(1);
    ASSERT_TRUE(joint.IsBuilt());

    const Quat start = limb.GetTransform().LocalRotation();
    const Vec3 anchor = limb.GetTransform().TransformPoint({0, 0.5f, 0});
    const Quat targetLocal = Quat::Euler(c.targetLocalEuler);
    joint.SetTargetRotation(targetLocal.Inverse() * start);
    s.Step(75);

    // Within 2 degrees of the target, and the joint says so too.
    EXPECT_LT(Quat::Angle(limb.GetTransform().LocalRotation(), targetLocal), 2.0f);
    EXPECT_LT(Quat::Angle(joint.TargetRotation(), joint.CurrentRotation()), 2.0f);
    // The anchor holds: the limb's end stays where it was fixed to the parent.
    EXPECT_LT(Vec3::Distance(limb.GetTransform().TransformPoint({0, 0.5f, 0}), anchor), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, JointTargets,
    ::testing::Values(TargetCase{"BendXYZ", "XYZ", {0, 0, 0}, {40, 20, -15}},
                      TargetCase{"TwistZXY", "ZXY", {0, 0, 0}, {-30, 60, 10}},
                      TargetCase{"FromATurnedStartYZX", "YZX", {0, 45, 0}, {20, -30, 25}},
                      TargetCase{"BackToRest", "XYZ", {35, 0, 20}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Joint, FollowsAMovingTargetClosely) {
    PhysicsScene s;
    SceneObject& parent = s.Box("shoulder", {0, 3, 0}, {0.3f, 0.3f, 0.3f});
    s.Body(parent, true);
    SceneObject& arm = s.Box("arm", {0, 2.4f, 0}, {0.2f, 0.9f, 0.2f}, &parent);
    s.Body(arm, false, 2);
    Joint& joint = arm.AddComponent<Joint>();
    joint.SetConnectedBody(parent.GetComponent<Rigidbody>());
    joint.SetAnchor({0, 0.45f, 0});
    s.Step(1);
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
        float t = static_cast<float>(i) * 0.02f;
        Quat animated = Quat::Euler(50 * std::sin(2 * t), 0, 30 * std::sin(3 * t));
        joint.SetTargetRotation(animated.Inverse());
        s.Step();
        if (i > 25)
            worst = std::max(worst, Quat::Angle(arm.GetTransform().LocalRotation(), animated));
    }
    EXPECT_LT(worst, 2.0f) << "lags the animation by at most a couple of degrees";
}

TEST(Joint, AJointSwitchedOffBetweenStepsLeavesTheOthersDriving) {
    // Two arms on one pinned shoulder; one arm's joint goes between two steps and the other
    // must go on following its target (the per-step passes list the joints anew).
    PhysicsScene s;
    SceneObject& shoulder = s.Box("shoulder", {0, 3, 0}, {0.3f, 0.3f, 0.3f});
    s.Body(shoulder, true);
    std::vector<Joint*> joints;
    std::vector<SceneObject*> arms;
    for (float x : {-2.0f, 2.0f}) {
        SceneObject& arm = s.Box("arm", {x, 2.4f, 0}, {0.2f, 0.9f, 0.2f}, &shoulder);
        s.Body(arm, false, 2);
        Joint& joint = arm.AddComponent<Joint>();
        joint.SetConnectedBody(shoulder.GetComponent<Rigidbody>());
        joint.SetAnchor({0, 0.45f, 0});
        joints.push_back(&joint);
        arms.push_back(&arm);
    }
    s.Step(2);
    joints[0]->SetEnabled(false);
    s.Step(1);
    const Quat target = Quat::Euler(40, 0, 20);
    joints[1]->SetTargetRotation(target.Inverse());
    s.Step(75);
    EXPECT_LT(Quat::Angle(arms[1]->GetTransform().LocalRotation(), target), 2.0f);
}

TEST(Joint, KeepsItsRestPoseWhenHiddenAndShownInABentPose) {
    // The drive measures its targets from the pose at start, so a joint rebuilt after a hide and
    // show must keep the rest pose of its first build, not take the bent pose as its new zero.
    struct Case {
        const char* name;
        bool toWorld;
        bool hideParent;  // hide the connected body (and the limb on it) instead of the limb
    };
    const Case cases[] = {{"limb hidden", false, false},
                          {"connected body hidden", false, true},
                          {"joint to the world, limb hidden", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        // A joint to the world hangs the limb on its own, away from the upper arm.
        SceneObject& parent = s.Box("upperArm", {c.toWorld ? 5.0f : 0.0f, 3, 0}, {0.3f, 1, 0.3f});
        s.Body(parent, true, 2);
        SceneObject& limb =
            s.Box("forearm", {0, 2, 0}, {0.25f, 1, 0.25f}, c.toWorld ? nullptr : &parent);
        s.Body(limb, false, 1.5f).SetAngularDrag(0.5f);
        Joint& joint = limb.AddComponent<Joint>();
        if (!c.toWorld) joint.SetConnectedBody(parent.GetComponent<Rigidbody>());
        joint.SetAnchor({0, 0.5f, 0});
        joint.SetMotorStrength(60);
        s.Step(1);
        ASSERT_TRUE(joint.IsBuilt());
        const Quat rest = limb.GetTransform().LocalRotation();

        const Quat bent = Quat::Euler(70, 0, 30);
        joint.SetTargetRotation(bent.Inverse() * rest);
        s.Step(75);
        ASSERT_LT(Quat::Angle(limb.GetTransform().LocalRotation(), bent), 2.0f);

        SceneObject& hidden = c.hideParent ? parent : limb;
        hidden.SetActive(false);
        s.Step(2);
        hidden.SetActive(true);
        s.Step(1);
        ASSERT_TRUE(joint.IsBuilt());

        joint.SetTargetRotation(Quat{});
        s.Step(75);
        EXPECT_LT(Quat::Angle(limb.GetTransform().LocalRotation(), rest), 2.0f);
    }
}

TEST(Joint, WithoutAConnectedBodyItHoldsToTheWorldAndWaitsForALostOne) {
    PhysicsScene s;
    SceneObject& bob = s.Box("bob", {0, 5, 0});
    s.Body(bob);
    Joint& toWorld = bob.AddComponent<Joint>();
    toWorld.SetAnchor({0, 1, 0});
    s.Step(50);
    EXPECT_NEAR(bob.GetTransform().Position().y, 5, 0.01f) << "hangs from a fixed point";
    EXPECT_EQ(s.World().ConstraintCount(), 1u);

    SceneObject& other = s.Box("other", {3, 5, 0});
    Rigidbody& otherBody = s.Body(other);
    toWorld.SetConnectedBody(&otherBody);
    s.Step(1);
    EXPECT_TRUE(toWorld.IsBuilt());
    s.scene.Destroy(other);
    s.Step(2);
    EXPECT_TRUE(toWorld.ConnectedBodyLost());
    EXPECT_FALSE(toWorld.IsBuilt()) << "does not fall back to the world";
    EXPECT_EQ(s.World().ConstraintCount(), 0u);
}

}  // namespace rb

namespace rb {

TEST(Joint, SceneFaultsAreReportedAndSafe) {
    LogCapture log;
    PhysicsScene s;
    SceneObject& arm = s.Box("arm", {0, 2, 0});
    s.Body(arm);
    arm.AddComponent<Joint>().SetRotateOrder("QQQ");
    SceneObject& loose = s.Box("loose", {3, 2, 0});
    loose.AddComponent<Joint>();  // no body on its object
    s.Step(3);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Joint on 'arm': unknown rotate order 'QQQ', using XYZ"));
    EXPECT_TRUE(arm.GetComponent<Joint>()->IsBuilt());
    EXPECT_EQ(log.Count(LogLevel::Error, "Joint on 'loose' has no Rigidbody on its object"), 1);
    EXPECT_FALSE(loose.GetComponent<Joint>()->IsBuilt());
}

}  // namespace rb
