/*
 * Plays the robot's controller and clips on a real skeleton and judges them by the states reached
 * and the bone positions that result. One test inspects the loaded controller directly. The others
 * go through a scene: they set an exact combination of parameters, advance time in small frames,
 * and then read the animator's state or the bones. Within a test the robot keeps its pose from one
 * setting to the next, so anything that measures a pose must first run enough frames to get past
 * the cross-fade.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>

#include "platform/animation/AnimationRig.hpp"
#include "platform/core/Log.hpp"

namespace rb {
namespace {

// The order counts: the load test compares this list with the controller's parameters as a
// sequence. It is also the list that gets cleared between settings, so a parameter left out here
// would keep its old value from one case to the next.
const std::vector<std::string> kParameters = {
    "isWalk", "isWalkBack", "isFight",    "isDefense",    "isPush",
    "isWin",  "isStyleOne", "isStyleTwo", "isStyleThree", "isStyleFour"};

/// Every bone of the robot except the pelvis, which its movement code turns.
const std::set<std::string> kAnimatedBones = {
    "Spine",  "Head",    "UpperArm.L", "LowerArm.L", "Hand.L",  "UpperArm.R", "LowerArm.R",
    "Hand.R", "Thigh.L", "Shin.L",     "Foot.L",     "Thigh.R", "Shin.R",     "Foot.R"};

// Reports each load error as a failure of its own without stopping, so one run shows them all. The
// result may be null, which the caller has to check.
std::shared_ptr<const AnimatorController> LoadRobot() {
    std::vector<std::string> errors;
    auto c =
        AnimatorController::Load(AnimationFiles::Root(), "animation/robot.controller.json", errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return c;
}

/// A robot skeleton played by the shipped controller, loaded through the scene field.
struct Robot {
    Scene scene;
    // Members are initialised in the order they are declared, so the scene must stay first and the
    // body must come before the skeleton that is built under it.
    SceneObject& body = scene.CreateObject("Robot");
    SceneObject& skeleton = test::BuildRobotSkeleton(scene, &body);
    Animator& animator = body.AddComponent<Animator>();

    Robot() {
        // Both fields are set before Awaken, because that call runs the creation hooks.
        animator.controller = "animation/robot.controller.json";
        animator.root = &skeleton;
        scene.Awaken();
    }
    /// Exactly these parameters set, every other one cleared.
    void Only(std::initializer_list<const char*> set) {
        // Walks the full parameter list rather than the given set, which is what clears the
        // others. A name missing from kParameters would be passed over without a message. The
        // comparison is by text, not by pointer.
        for (const std::string& p : kParameters)
            animator.SetBool(p, std::find_if(set.begin(), set.end(),
                                             [&](const char* s) { return p == s; }) != set.end());
    }
    // The name must belong to a bone in the skeleton, as the found pointer is dereferenced
    // directly.
    SceneObject& Bone(const char* name) const { return *skeleton.FindChild(Path(name)); }
    Vec3 At(const char* bone) const { return Bone(bone).GetTransform().Position(); }
    /// The middle of the chest, 0.35 up the spine.
    Vec3 Chest() const { return Bone("Spine").GetTransform().TransformPoint({0, 0.35f, 0}); }

    // Builds the path from the skeleton's root out of the bone's name and its last letter, the
    // side. "Shin.L" gives side "L" and so "Pelvis/Thigh.L/Shin.L".
    static std::string Path(const char* name) {
        std::string n = name;
        if (n == "Pelvis") return "Pelvis";
        if (n == "Spine") return "Pelvis/Spine";
        if (n == "Head") return "Pelvis/Spine/Head";
        std::string side = n.substr(n.size() - 1);
        if (n.rfind("UpperArm", 0) == 0) return "Pelvis/Spine/UpperArm." + side;
        if (n.rfind("LowerArm", 0) == 0) return "Pelvis/Spine/UpperArm." + side + "/" + n;
        if (n.rfind("Hand", 0) == 0)
            return "Pelvis/Spine/UpperArm." + side + "/LowerArm." + side + "/" + n;
        if (n.rfind("Thigh", 0) == 0) return "Pelvis/" + n;
        if (n.rfind("Shin", 0) == 0) return "Pelvis/Thigh." + side + "/" + n;
        // Whatever matched nothing above is taken for a foot, so a misspelt name ends up here too.
        return "Pelvis/Thigh." + side + "/Shin." + side + "/" + n;
    }
};

}  // namespace

TEST(RobotAnimation, ShippedControllerAndClipsLoadAndAnimateTheWholeBodyButThePelvis) {
    auto c = LoadRobot();
    // Stops the test on a failed load, since everything below dereferences the controller.
    ASSERT_TRUE(c);
    std::vector<std::string> names;
    for (const auto& p : c->Parameters()) {
        names.push_back(p.name);
        EXPECT_EQ(p.kind, AnimatorController::ParameterKind::Bool) << p.name;
        EXPECT_FALSE(p.defaultValue) << p.name;
    }
    EXPECT_EQ(names, kParameters);
    // Compared as sets, so the order of the bones in the controller is free, but an extra bone
    // such as the pelvis fails.
    EXPECT_EQ(std::set<std::string>(c->Bones().begin(), c->Bones().end()), kAnimatedBones);
    for (std::size_t s = 0; s < c->States().size(); ++s) {
        EXPECT_TRUE(c->States()[s].clip->Loops()) << c->States()[s].name;
        // Checks every pairing of state and bone; a negative track index means that the state's
        // clip does not move that bone.
        for (std::size_t b = 0; b < c->Bones().size(); ++b)
            EXPECT_GE(c->TrackOf(s, b), 0)
                << c->States()[s].name << " leaves out " << c->Bones()[b];
    }
}

TEST(RobotAnimation, EachParameterDrivesItsStateByPriority) {
    // Declared before the robot so that messages logged while the controller loads are captured as
    // well.
    LogCapture log;
    Robot robot;
    struct Case {
        // The names stay alive as long as the table below, which is initialised in place. A Case
        // copied out of that scope would hold a dangling list.
        std::initializer_list<const char*> set;
        const char* state;
        const char* why;
    };
    // The rows run in order on one robot, so each also tests the transition from the row before.
    // The last one checks the way back from victory to idle.
    const Case cases[] = {
        {{}, "idle", "nothing set"},
        {{"isWalk"}, "walk", "the joystick moves"},
        {{"isWalkBack"}, "walkBack", ""},
        {{"isWalk", "isWalkBack"}, "walkBack", "walking back wins over walking"},
        {{"isDefense"}, "guard", "the screen is not touched"},
        {{"isFight"}, "fightOne", "no style set: style one"},
        {{"isFight", "isStyleOne"}, "fightOne", ""},
        {{"isFight", "isStyleTwo"}, "fightTwo", ""},
        {{"isFight", "isStyleThree"}, "fightThree", ""},
        {{"isFight", "isStyleFour"}, "fightFour", ""},
        {{"isFight", "isWalk", "isStyleTwo"}, "fightTwo", "walking into the opponent punches"},
        {{"isFight", "isDefense", "isStyleThree"},
         "guard",
         "close, but not touching: no hit counts"},
        {{"isWalk", "isStyleTwo"}, "walk", "a style alone does not stop the walk"},
        {{"isStyleOne"}, "fightOne", "the punch screen: punching in place"},
        {{"isStyleOne", "isStyleThree"}, "fightOne", "the punch screen sets one over another"},
        {{"isStyleFour"}, "fightFour", "a style chosen on the punch screen"},
        {{"isPush", "isDefense", "isWalk"}, "push", "a tower level pushes"},
        {{"isWin", "isFight", "isDefense", "isPush"}, "victory", "the winner's pose wins over all"},
        {{}, "idle", "and back to standing"},
    };
    for (const Case& c : cases) {
        robot.Only(c.set);
        // One frame must be enough to switch the state. The pose may still be blending, but it is
        // not read here.
        robot.scene.Frame(0.02);
        EXPECT_EQ(robot.animator.CurrentState(), c.state) << c.why;
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(log.Texts(LogLevel::Info).empty()) << log.Texts(LogLevel::Info).front();
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(RobotAnimation, EveryFightStyleBringsEachHandWellInFrontOfTheChest) {
    for (const char* style : {"isStyleOne", "isStyleTwo", "isStyleThree", "isStyleFour"}) {
        // A new robot for each style, so that no pose carries over from the style before.
        Robot robot;
        robot.Only({"isFight", style});
        for (int i = 0; i < 30; ++i) robot.scene.Frame(0.01);  // past the cross-fade
        // Each hand keeps its own maximum, because the two need not reach forward at the same
        // moment.
        float reachL = -1, reachR = -1;
        for (int i = 0; i < 100; ++i) {  // one second: a full round of every fight clip
            robot.scene.Frame(0.01);
            Vec3 chest = robot.Chest();
            // Measured from the chest, so a body that leans or shifts forward does not count as
            // reach.
            reachL = std::max(reachL, robot.At("Hand.L").z - chest.z);
            reachR = std::max(reachR, robot.At("Hand.R").z - chest.z);
        }
        EXPECT_GT(reachL, 0.55f) << style;
        EXPECT_GT(reachR, 0.55f) << style;
        // The upper limit catches an arm that is thrown out too far: the longer of the two reaches
        // must stay below 0.8.
        EXPECT_LT(std::max(reachL, reachR), 0.8f) << style;
    }
}

TEST(RobotAnimation, PosesLookTheirPart) {
    Robot robot;
    auto settle = [&](std::initializer_list<const char*> set) {
        robot.Only(set);
        // 50 frames of 0.01 s make 0.5 s, more than the 0.3 s the fight test allows for the
        // cross-fade.
        for (int i = 0; i < 50; ++i) robot.scene.Frame(0.01);
    };

    settle({"isDefense"});
    for (const char* hand : {"Hand.L", "Hand.R"}) {
        Vec3 h = robot.At(hand), chest = robot.Chest(), head = robot.At("Head");
        EXPECT_GT(h.y, chest.y + 0.2f) << hand << ": guard raises the fists to the face";
        EXPECT_NEAR(h.y, head.y, 0.15f) << hand;
        EXPECT_GT(h.z - chest.z, 0.2f) << hand << ": in front of it";
        EXPECT_LT(std::fabs(h.x), 0.25f) << hand;
    }

    settle({"isWin"});
    for (const char* hand : {"Hand.L", "Hand.R"})
        EXPECT_GT(robot.At(hand).y, robot.At("Head").y + 0.2f) << hand << ": victory, arms up";

    settle({"isPush"});
    EXPECT_GT(robot.At("Hand.L").z - robot.Chest().z, 0.5f) << "push: both arms forward";
    EXPECT_GT(robot.At("Hand.R").z - robot.Chest().z, 0.5f);
    // The chest point lies 0.35 up the spine, so upright it has the same z as the spine bone.
    // Leaning forward by an angle a moves it by 0.35 * sin(a), and 0.1 is passed at about 17
    // degrees.
    EXPECT_GT(robot.Chest().z - robot.At("Spine").z, 0.1f) << "leaning into it";

    // Walking: each thigh swings 25 degrees either way, and the arm on that side swings
    // against it.
    settle({"isWalk"});
    // The extreme starting values make the first frame set both limits. A negative angle is the
    // thigh swung forward.
    float minThigh = 1e9f, maxThigh = -1e9f, armWhenThighForward = 0;
    for (int i = 0; i < 80; ++i) {
        robot.scene.Frame(0.01);
        float thigh = test::XAngle(robot.Bone("Thigh.L").GetTransform().LocalRotation());
        if (thigh < minThigh) {
            minThigh = thigh;
            // Taken in the same frame as the new minimum, so the final check compares arm and leg
            // at one instant.
            armWhenThighForward = robot.At("Hand.L").z - robot.Chest().z;
        }
        maxThigh = std::max(maxThigh, thigh);
    }
    // The tolerance leaves room for a peak that falls between two sampled frames.
    EXPECT_NEAR(minThigh, -25, 0.5f);
    EXPECT_NEAR(maxThigh, 25, 0.5f);
    EXPECT_LT(armWhenThighForward, 0.0f) << "left leg forward, left hand back";

    // The pelvis belongs to the movement code, which turns it towards the opponent.
    robot.Bone("Pelvis").GetTransform().SetLocalEulerAngles({0, 180, 0});
    // Runs 50 animated frames after the turn, during which a clip with a pelvis track would
    // overwrite it.
    settle({"isFight", "isStyleTwo"});
    EXPECT_NEAR(
        Quat::Angle(robot.Bone("Pelvis").GetTransform().LocalRotation(), Quat::Euler(0, 180, 0)), 0,
        1e-3f);
}

}  // namespace rb
