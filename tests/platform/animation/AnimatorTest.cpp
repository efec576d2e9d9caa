/*
 * Runs an Animator frame by frame on a small scene and compares the state it reports and the
 * rotation it gives to bone "B". In the gait and fade controllers each clip holds a single angle,
 * so the angle read back tells which state, or which mix of two, is showing. Tests set parameters
 * first and then run frames, because a transition is taken during a frame. A frame lasts 0.02 s
 * unless a test says otherwise, so five frames make 0.1 s. The later tests cover log messages,
 * loading, cloning, a destroyed skeleton and registration.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/animation/AnimationRegistry.hpp"
#include "platform/animation/AnimationRig.hpp"
#include "platform/core/Log.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "support/Probe.hpp"

namespace rb {
using test::HoldClip;
using test::OneBoneRig;

namespace {

/// rest, walk, brake and a short one-shot flinch; "brake" comes before the "rest"-only
/// transitions, so it wins over them.
std::string GaitController() {
    // The angles 0, 30, 60 and 90 identify the states. No transition has a cross-fade, so the new
    // state's angle shows in the very frame that enters it. The order of the list is its priority:
    // "hit" is tried before "stop", and "stop" before "go".
    return R"({
      "parameters": [{"name": "go", "kind": "bool"}, {"name": "stop", "kind": "bool"},
                     {"name": "hit", "kind": "trigger"}],
      "states": [{"name": "rest", "clip": )" +
           HoldClip(0) + R"(},
                 {"name": "walk", "clip": )" +
           HoldClip(30) + R"(},
                 {"name": "brake", "clip": )" +
           HoldClip(60) + R"(},
                 {"name": "flinch", "clip": )" +
           HoldClip(90, false, 0.2) + R"(}],
      "defaultState": "rest",
      "transitions": [
        {"from": "any", "to": "flinch", "conditions": [{"parameter": "hit"}]},
        {"from": "flinch", "to": "rest", "exitTime": 1},
        {"from": "any", "to": "brake", "conditions": [{"parameter": "stop", "equals": true}]},
        {"from": "brake", "to": "rest", "conditions": [{"parameter": "stop", "equals": false}]},
        {"from": "rest", "to": "walk", "conditions": [{"parameter": "go", "equals": true}]},
        {"from": "walk", "to": "rest", "conditions": [{"parameter": "go", "equals": false}]}
      ]})";
}

/// Two states "a" (0 degrees) and "b" (90 degrees) with 0.2 s cross-fades between them.
std::string FadeController() {
    // A fade of 0.2 s takes ten frames, and since the states are 90 degrees apart the bone turns 9
    // degrees a frame. The angles expected in the tests follow from this.
    return R"({
      "parameters": [{"name": "toB", "kind": "bool"}],
      "states": [{"name": "a", "clip": )" +
           HoldClip(0) + R"(}, {"name": "b", "clip": )" + HoldClip(90) + R"(}],
      "defaultState": "a",
      "transitions": [
        {"from": "a", "to": "b", "crossFade": 0.2, "conditions": [{"parameter": "toB", "equals": true}]},
        {"from": "b", "to": "a", "crossFade": 0.2, "conditions": [{"parameter": "toB", "equals": false}]}
      ]})";
}

}  // namespace

TEST(Animator, TransitionsFollowParameterChangesInFileOrderOnePerFrame) {
    OneBoneRig rig(GaitController());
    struct Step {
        const char* what;
        std::function<void(Animator&)> change;
        const char* state;
        float boneX;
    };
    // The rows build on each other: parameters keep their values from row to row, so "go" is still
    // set when "stop" is cleared and leads to walk one frame later.
    const Step steps[] = {
        {"starts in the default state", [](Animator&) {}, "rest", 0},
        {"go", [](Animator& a) { a.SetBool("go", true); }, "walk", 30},
        {"stop wins from any state", [](Animator& a) { a.SetBool("stop", true); }, "brake", 60},
        {"go alone does not leave brake", [](Animator&) {}, "brake", 60},
        {"stop cleared: back to rest first", [](Animator& a) { a.SetBool("stop", false); }, "rest",
         0},
        {"next frame: go still set, so walk", [](Animator&) {}, "walk", 30},
        {"go cleared", [](Animator& a) { a.SetBool("go", false); }, "rest", 0},
    };
    for (const Step& s : steps) {
        s.change(rig.animator);
        // Exactly one frame per step. If a frame took two transitions, clearing "stop" would show
        // walk at once instead of rest.
        rig.Frames(1);
        EXPECT_EQ(rig.animator.CurrentState(), s.state) << s.what;
        EXPECT_NEAR(rig.BoneX(), s.boneX, 0.01f) << s.what;
    }
}

TEST(Animator, TriggerIsConsumedByTheTransitionThatUsesIt) {
    OneBoneRig rig(GaitController());
    rig.Frames(1);
    rig.animator.SetTrigger("hit");
    // GetBool also reads a trigger, and returns true while it waits to be used.
    EXPECT_TRUE(rig.animator.GetBool("hit"));
    rig.Frames(1);
    EXPECT_EQ(rig.animator.CurrentState(), "flinch");
    EXPECT_FALSE(rig.animator.GetBool("hit")) << "consumed";

    // A trigger aiming at the state already playing is consumed without restarting it.
    rig.Frames(4);
    rig.animator.SetTrigger("hit");
    rig.Frames(1);
    EXPECT_FALSE(rig.animator.GetBool("hit"));
    // The frame that entered flinch left its time at 0, so 4 + 1 further frames make 5 x 0.02 =
    // 0.1 s. A restart by the second trigger would have put the time back to 0.
    EXPECT_NEAR(rig.animator.StateTime(), 0.1, 1e-9);

    // The one-shot clip ends (0.2 s) and its exit time leads back to rest.
    rig.Frames(5);
    EXPECT_EQ(rig.animator.CurrentState(), "rest");

    // A trigger set while the animator is disabled waits, then fires when it runs again.
    rig.animator.SetEnabled(false);
    rig.animator.SetTrigger("hit");
    // With the animator running, one frame would have used the trigger up; here three pass and it
    // is still set.
    rig.Frames(3);
    EXPECT_TRUE(rig.animator.GetBool("hit"));
    EXPECT_EQ(rig.animator.CurrentState(), "rest");
    rig.animator.SetEnabled(true);
    rig.Frames(1);
    EXPECT_EQ(rig.animator.CurrentState(), "flinch");
    EXPECT_FALSE(rig.animator.GetBool("hit"));
}

TEST(Animator, CrossFadeBlendsThePosesAndAnInterruptionFadesOnFromThePoseShown) {
    OneBoneRig rig(FadeController());
    // Plays the default state for a frame, so the fade has a pose of "a" to start from.
    rig.Frames(1);
    rig.animator.SetBool("toB", true);
    rig.Frames(1);
    EXPECT_EQ(rig.animator.CurrentState(), "b");
    EXPECT_TRUE(rig.animator.InTransition());
    EXPECT_NEAR(rig.BoneX(), 0, 0.01f) << "the fade starts from the outgoing pose";
    // The frame that began the fade counted as 0 s, so these five bring it to 0.1 s.
    rig.Frames(5);
    EXPECT_NEAR(rig.BoneX(), 45, 0.05f) << "halfway through 0.2 s";

    rig.animator.SetBool("toB", false);
    rig.Frames(1);
    EXPECT_EQ(rig.animator.CurrentState(), "a");
    // The old fade still advances in this frame, to 0.12 s of 0.2 s, which is 0.6 x 90 = 54
    // degrees. That pose, not the full 90 of "b", is what the new fade starts from.
    EXPECT_NEAR(rig.BoneX(), 54, 0.1f) << "no jump: the new fade starts where the old one was";
    rig.Frames(5);
    // Halfway through the new fade: 0.1 s of 0.2 s from 54 down to 0 gives 27.
    EXPECT_NEAR(rig.BoneX(), 27, 0.1f);
    rig.Frames(5);
    EXPECT_FALSE(rig.animator.InTransition());
    EXPECT_NEAR(rig.BoneX(), 0, 0.01f);
}

TEST(Animator, LoopingClipsWrapAndOthersHoldTheirLastPose) {
    // Keys 0 s: 0 degrees, 0.5 s: 90 degrees, length 1 s.
    auto controller = [](bool loop, double speed) {
        std::string clip = std::string(R"({"length": 1, "loop": )") + (loop ? "true" : "false") +
                           R"(, "bones": {"B": [{"time": 0, "euler": [0, 0, 0]},
                                                {"time": 0.5, "euler": [90, 0, 0]}]}})";
        return R"({"states": [{"name": "s", "speed": )" + std::to_string(speed) + R"(, "clip": )" +
               clip + R"(}], "defaultState": "s"})";
    };
    struct Case {
        bool loop;
        double speed;
        int frames;  // of 0.05 s
        float boneX;
        double normalized;
    };
    // The angle grows by 90 degrees over the first 0.5 s, so clip time 0.1 s gives 18 and 0.4 s
    // gives 72. Between the last key and the end of the clip, a looping clip turns back towards
    // its first key.
    const Case cases[] = {
        {true, 1, 5, 45, 0.25},    // 0.25 s: halfway to the 0.5 s key
        {true, 1, 15, 45, 0.75},   // 0.75 s: halfway from the last key back to the first
        {false, 1, 15, 90, 0.75},  // without looping the last key holds
        {true, 1, 22, 18, 0.1},    // 1.1 s wraps to 0.1 s
        {false, 1, 22, 90, 1.0},   // past the end: clamped
        {true, 2, 4, 72, 0.4},     // speed 2: 0.2 s plays 0.4 s of clip
    };
    for (const Case& c : cases) {
        // A new rig per case, so clip time starts from 0.
        OneBoneRig rig(controller(c.loop, c.speed));
        rig.Frames(c.frames, 0.05);
        EXPECT_NEAR(rig.BoneX(), c.boneX, 0.05f) << c.loop << " " << c.frames;
        EXPECT_NEAR(rig.animator.NormalizedTime(), c.normalized, 1e-6) << c.loop << " " << c.frames;
    }
}

TEST(Animator, WritesBonesOnlyWhileEnabledAndActiveAndAdvancesInGameTime) {
    OneBoneRig rig(FadeController());
    rig.animator.SetBool("toB", true);
    // 20 frames are 0.4 s, twice the length of the fade, so the bone has settled at 90.
    rig.Frames(20);
    EXPECT_NEAR(rig.BoneX(), 90, 0.01f);

    // Neither state holds 10 degrees, so a write by the animator would show in the checks below.
    const Quat moved = Quat::Euler(10, 0, 0);
    rig.animator.SetEnabled(false);
    rig.bone.GetTransform().SetLocalRotation(moved);
    // Leaves a transition to "a" pending. It is not taken while the animator is disabled or its
    // object inactive, and is still there to be taken once both are on again.
    rig.animator.SetBool("toB", false);
    rig.Frames(20);
    EXPECT_NEAR(rig.BoneX(), 10, 0.01f) << "a disabled animator writes nothing";
    EXPECT_EQ(rig.animator.CurrentState(), "b") << "and does not advance";

    rig.animator.SetEnabled(true);
    rig.rig.SetActive(false);
    rig.Frames(20);
    EXPECT_NEAR(rig.BoneX(), 10, 0.01f) << "nor does one on an inactive object";

    rig.rig.SetActive(true);
    // Frames still run at time scale 0 and transitions are still taken, but no game time passes.
    // The fade to "a" begins and stays at its start, which is the 90 degrees of "b".
    rig.scene.GetClock().SetTimeScale(0);
    rig.Frames(20);
    EXPECT_EQ(rig.animator.CurrentState(), "a");
    EXPECT_NEAR(rig.BoneX(), 90, 0.01f) << "at time scale 0 the fade does not move";
    rig.scene.GetClock().SetTimeScale(1);
    // Ten frames are 0.2 s, just enough to finish the fade.
    rig.Frames(10);
    EXPECT_NEAR(rig.BoneX(), 0, 0.01f);
}

TEST(Animator, UnknownParametersAndMissingBonesAreReportedOncePerName) {
    // Declared before the rig, so that it also catches messages logged while the rig is being set
    // up.
    LogCapture log;
    OneBoneRig rig(R"({"parameters": [{"name": "hit", "kind": "trigger"}],
                       "states": [{"name": "s", "clip": {"length": 1, "bones": {
                         "B": [{"time": 0, "euler": [30, 0, 0]}],
                         "Ghost": [{"time": 0, "euler": [0, 0, 0]}]}}}],
                       "defaultState": "s"})");
    // Three rounds of the same mistakes must give one message per name; the comparison of the
    // whole list below would fail on a repeat.
    for (int i = 0; i < 3; ++i) {
        rig.animator.SetBool("isJump", true);
        EXPECT_FALSE(rig.animator.GetBool("isJump"));
        rig.animator.SetBool("hit", true);
    }
    // Bones are looked up once frames run, so the message about Ghost comes after those about the
    // parameters, although the rig was awakened before the calls.
    rig.Frames(5);
    EXPECT_NEAR(rig.BoneX(), 30, 0.01f) << "the bones that exist still move";
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{
                  "Animator on 'Rig': its controller (set in code) has no parameter \"isJump\"; "
                  "ignored",
                  "Animator on 'Rig': the parameter \"hit\" is a trigger; the call is ignored",
                  "Animator on 'Rig': no bone named Ghost under 'Rig'; not animated"}));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(Animator, LoadsItsControllerFieldAndReportsABadOneWithoutStopping) {
    LogCapture log;
    Scene scene;
    SceneObject& good = scene.CreateObject("Good");
    Animator& a = good.AddComponent<Animator>();
    // Reads the robot controller from the real asset folder, so the test depends on that file and
    // on its default state being "idle".
    a.controller = "animation/robot.controller.json";
    SceneObject& bad = scene.CreateObject("Bad");
    Animator& b = bad.AddComponent<Animator>();
    b.controller = "animation/nothing.controller.json";
    scene.Awaken();
    test::RunFor(scene, 0.1);
    EXPECT_EQ(a.CurrentState(), "idle");
    EXPECT_TRUE(a.LoadErrors().empty());
    // An empty name means that no state is playing.
    EXPECT_EQ(b.CurrentState(), "");
    // One failed load gives two errors: which object is affected, then why the file could not be
    // read.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "Animator on 'Bad': cannot load its controller "
                  "\"animation/nothing.controller.json\"; it will not animate",
                  "animation/nothing.controller.json: no such file in the asset folder"}));
    // Called twice on purpose: the message for this parameter must appear once.
    b.SetBool("isWalk", true);
    b.SetBool("isWalk", true);
    EXPECT_EQ(log.Count(LogLevel::Info,
                        "Animator on 'Bad': no controller, so the parameter \"isWalk\" is ignored"),
              1);
}

TEST(Animator, ACloneDrivesItsOwnCopyOfTheSkeleton) {
    OneBoneRig rig(FadeController());
    // Set explicitly, so that the clone has a reference into the copied objects that must be
    // redirected to the copy.
    rig.animator.root = &rig.rig;
    rig.Frames(1);
    SceneObject& copy = rig.scene.Clone(rig.rig, nullptr);
    auto* copied = copy.GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->root.Get(), &copy) << "the root reference follows the copy";
    // Parameters belong to one Animator: the original never gets "toB" and stays in "a" at 0
    // degrees.
    copied->SetBool("toB", true);
    rig.Frames(20);
    SceneObject* copyBone = copy.FindChild("Arm/B");
    ASSERT_NE(copyBone, nullptr);
    EXPECT_NEAR(test::XAngle(copyBone->GetTransform().LocalRotation()), 90, 0.01f);
    EXPECT_NEAR(rig.BoneX(), 0, 0.01f) << "the original skeleton is not touched by the copy";
}

TEST(Animator, KeepsRunningSafelyWhenItsSkeletonIsDestroyed) {
    OneBoneRig rig(FadeController());
    // A decoy: if the animator searched its own object for bones after losing its root, it would
    // find this "B" and turn it.
    SceneObject& spare = rig.scene.CreateObject("B", &rig.rig);  // Rig/B, outside the skeleton
    rig.animator.root = &rig.arm;
    rig.animator.SetBool("toB", true);
    // Long enough to finish the fade, so a write to the decoy after the loss would show as 90
    // rather than 0.
    rig.Frames(20);
    rig.scene.Destroy(rig.arm);
    rig.Frames(2);
    EXPECT_NEAR(test::XAngle(spare.GetTransform().LocalRotation()), 0, 1e-3f)
        << "a lost skeleton is not replaced by bones found elsewhere";
    rig.animator.SetBool("toB", false);
    rig.Frames(20);
    EXPECT_EQ(rig.animator.CurrentState(), "a") << "parameters and states still work";

    // Arm and its bone are gone by now, so the former decoy is the "B" found under the new root.
    rig.animator.root = &rig.rig;
    rig.animator.SetBool("toB", true);
    rig.Frames(20);
    EXPECT_NEAR(test::XAngle(spare.GetTransform().LocalRotation()), 90, 0.01f)
        << "a new root is picked up on the next frame";
}

TEST(Animator, IsRegisteredForSceneFiles) {
    ComponentRegistry registry;
    // Must run before Create, because the registry starts out without the Animator.
    RegisterAnimationComponents(registry);
    std::unique_ptr<Component> c = registry.Create("Animator");
    // The cast gives null for an empty result as well as for a component of another type, so one
    // check covers both.
    ASSERT_NE(dynamic_cast<Animator*>(c.get()), nullptr);
}

}  // namespace rb
