/*
 * Clones a small object tree whose components refer to each other and to an object outside it,
 * then checks where each reference in the copy leads. References inside the tree must be
 * redirected to the copied counterparts, while those leading out must stay as they were.
 */
#include <gtest/gtest.h>

#include "support/Probe.hpp"

namespace rb {
using test::Probe;

TEST(Clone, InternalReferencesPointIntoTheCopyAndExternalOnesStay) {
    Scene scene;
    SceneObject& outside = scene.CreateObject("outside");
    SceneObject& robot = scene.CreateObject("robot");
    robot.SetTag("EnemyPart");
    SceneObject& arm = scene.CreateObject("arm", &robot);
    arm.GetTransform().SetLocalPosition({1, 2, 3});
    Probe& brain = robot.AddComponent<Probe>();
    Probe& armProbe = arm.AddComponent<Probe>();
    brain.target = &arm;
    brain.peer = &armProbe;
    // One inner and one outer reference in the same list, so each element has to be decided on its
    // own.
    brain.items = {&arm, &outside};
    armProbe.target = &outside;
    brain.counter = 7;
    scene.Awaken();

    SceneObject& parent = scene.CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& copy = scene.Clone(robot, &parent);
    SceneObject* copyArm = copy.FindChild("arm");
    ASSERT_NE(copyArm, nullptr);
    Probe* copyBrain = copy.GetComponent<Probe>();
    ASSERT_NE(copyBrain, nullptr);
    EXPECT_NE(copyBrain, &brain);
    EXPECT_EQ(copyBrain->target.Get(), copyArm);
    EXPECT_EQ(copyBrain->peer.Get(), copyArm->GetComponent<Probe>());
    EXPECT_EQ(copyBrain->items[0].Get(), copyArm);
    EXPECT_EQ(copyBrain->items[1].Get(), &outside);
    EXPECT_EQ(copyArm->GetComponent<Probe>()->target.Get(), &outside);
    EXPECT_EQ(copyBrain->counter, 7);
    EXPECT_EQ(copy.Tag(), "EnemyPart");
    EXPECT_EQ(copy.Parent(), &parent);
    // The parent's (10, 0, 0) plus the arm's local (1, 2, 3): the copy keeps local positions and
    // follows its new parent.
    EXPECT_EQ(copyArm->GetTransform().Position(), (Vec3{11, 2, 3}));
    EXPECT_EQ(brain.target.Get(), &arm) << "the original is untouched";
}

}  // namespace rb
