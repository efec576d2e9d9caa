/*
 * Checks the component that sets a joint's target so that a physical bone takes the local rotation
 * of an animated one. Limb builds both chains; a test awakens its scene, turns the twin by hand,
 * runs frames and reads the joint's target or the bone's pose. The forearm must have its starting
 * rotation before the scene awakens, because the part records it when it starts. The last test
 * checks the same component as the scene loader sees it.
 */
#include <gtest/gtest.h>

#include "fight/PhyshicsPart.hpp"
#include "fight/RobotRegistry.hpp"
#include "platform/EngineRegistry.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace rb {
namespace {

/// A forearm hanging from a pinned upper arm by a joint, with its animated twin under an
/// animated upper arm of its own. The forearm starts turned, so that `startRotation` matters.
struct Limb {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // references below come from this scene, each parent before its child.
    Scene scene;
    SceneObject& animArm = scene.CreateObject("AnimatedUpperArm");
    SceneObject& twin = scene.CreateObject("AnimatedForearm", &animArm);
    SceneObject& arm = scene.CreateObject("UpperArm");
    SceneObject& forearm = scene.CreateObject("Forearm", &arm);
    Joint* joint = nullptr;
    // Added before the constructor body adds the joint, so the part can only find its joint later,
    // when it starts.
    PhyshicsPart& part = forearm.AddComponent<PhyshicsPart>();
    const Quat start = Quat::Euler(0, 30, 0);

    explicit Limb(bool withJoint = true) {
        arm.GetTransform().SetLocalPosition({0, 3, 0});
        arm.AddComponent<BoxCollider>().SetSize({0.2f, 0.6f, 0.2f});
        // Kinematic, so neither gravity nor the pull of the joint moves the upper arm.
        arm.AddComponent<Rigidbody>().SetKinematic(true);
        forearm.GetTransform().SetLocalPosition({0, -0.6f, 0});
        forearm.GetTransform().SetLocalRotation(start);
        forearm.AddComponent<BoxCollider>().SetSize({0.15f, 0.5f, 0.15f});
        forearm.AddComponent<Rigidbody>().SetMass(1.5f);
        if (withJoint) {
            joint = &forearm.AddComponent<Joint>();
            joint->SetConnectedBody(arm.GetComponent<Rigidbody>());
            // The forearm's centre is 0.6 below the upper arm's, so an anchor 0.3 above it puts
            // the pivot at -0.3, the lower face of the upper arm's box of height 0.6.
            joint->SetAnchor({0, 0.3f, 0});
            joint->SetMotorStrength(60);
        }
        part.target = &twin;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(0.02);
    }
};

}  // namespace

TEST(PhyshicsPart, TargetIsTheInverseTwinLocalRotationTimesTheStartRotation) {
    Limb limb;
    limb.scene.Awaken();
    limb.Frames(1);
    EXPECT_EQ(limb.part.joint.Get(), limb.joint) << "found on its own object when it starts";
    EXPECT_LT(Quat::Angle(limb.part.startRotation, limb.start), 1e-3f);

    // Turned about all three axes, so that a product in the wrong order or without the inverse
    // gives another target.
    const Quat twinLocal = Quat::Euler(25, -15, 10);
    limb.twin.GetTransform().SetLocalRotation(twinLocal);
    // The twin's parent turning changes its world rotation only: the local one is followed.
    limb.animArm.GetTransform().SetLocalRotation(Quat::Euler(0, 90, 40));
    limb.Frames(1);
    // With turns about y alone, a start of 30 degrees and a twin at 50 would give a target of -20.
    // When the twin stands at the start rotation the target is the identity.
    EXPECT_LT(Quat::Angle(limb.joint->TargetRotation(), twinLocal.Inverse() * limb.start), 1e-3f);

    // 75 frames of 0.02 s give the motor 1.5 s to bring the bone round. The bone is pulled there
    // by physics and not set, hence the wide tolerance of 2 degrees.
    limb.Frames(75);
    EXPECT_LT(Quat::Angle(limb.forearm.GetTransform().LocalRotation(), twinLocal), 2.0f)
        << "the physical bone takes its twin's local rotation";
    EXPECT_LT(Quat::Angle(limb.part.startRotation, limb.start), 1e-3f)
        << "recorded once, at start, not from the pose it has been driven to";
}

TEST(PhyshicsPart, WithoutItsJointOrItsTwinItDrivesNothingAndTheFramesGoOn) {
    LogCapture log;
    {
        // The block destroys this limb before the log is cleared, so nothing it logs can count
        // against the second half.
        Limb limb(false);
        limb.scene.Awaken();
        limb.Frames(3);
        // One error after three frames: the missing joint is reported once, not in each frame.
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find("'UpperArm/Forearm' has no Joint"),
                  std::string::npos)
            << log.Texts(LogLevel::Error)[0];
    }
    log.Clear();
    Limb limb;
    limb.scene.Awaken();
    limb.twin.GetTransform().SetLocalRotation(Quat::Euler(40, 0, 0));
    limb.Frames(2);
    // Read after two frames, so this is the target for the twin at 40 degrees and not the one from
    // the start.
    const Quat held = limb.joint->TargetRotation();
    // The part still refers to the twin in the frames that follow and has to notice that it is
    // gone.
    limb.scene.Destroy(limb.twin);
    limb.Frames(5);
    EXPECT_EQ(limb.joint->TargetRotation(), held) << "a lost twin leaves the last target";
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(PhyshicsPart, SceneFilesMustNameTheTarget) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    RegisterRobotComponents(registry);
    SceneLoader loader(registry);
    Scene scene;
    LoadResult missing = loader.LoadString(
        R"({"objects": [{"name": "Bone", "components": [{"type": "PhyshicsPart"}]}]})", scene,
        "bone.json");
    ASSERT_FALSE(missing.Ok());
    EXPECT_NE(missing.ToString().find("missing required field 'target'"), std::string::npos)
        << missing.ToString();

    // Goes into the same scene as the refused file, so the lookup below must find this Bone with
    // its target, not one without. Here the target is given as a plain path string.
    LoadResult good = loader.LoadString(
        R"({"objects": [{"name": "Twin"}, {"name": "Bone", "components": [
              {"type": "PhyshicsPart", "fields": {"target": "Twin"}}]}]})",
        scene, "bone.json");
    ASSERT_TRUE(good.Ok()) << good.ToString();
    auto* part = scene.FindObject("Bone")->GetComponent<PhyshicsPart>();
    EXPECT_EQ(part->target.Get(), scene.FindObject("Twin"));
}

}  // namespace rb
