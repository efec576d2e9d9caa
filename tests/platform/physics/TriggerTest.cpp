#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace rb {
using test::Lines;
using test::PhysicsScene;

namespace {

enum class Side { Static, Kinematic, Dynamic };

struct PairCase {
    const char* name;
    Side sensor;  // the trigger's side
    Side part;    // the solid collider's side
};

void MakeSide(PhysicsScene& s, SceneObject& o, Side side) {
    if (side == Side::Kinematic) s.Body(o, true);
    if (side == Side::Dynamic) s.Body(o, false, 1, false);
}

}  // namespace

class TriggerPairs : public ::testing::TestWithParam<PairCase> {
  protected:
    void Pass(int parts);
};

// The same with the world stepped in one part or in four per fixed step (then the trigger pairs
// are tested in the last part only).
TEST_P(TriggerPairs, EnterAndLeaveAreReportedOnceToBothSides) {
    for (int parts : {1, 4}) {
        SCOPED_TRACE(parts);
        Pass(parts);
    }
}

void TriggerPairs::Pass(int parts) {
    const PairCase& c = GetParam();
    PhysicsScene s;
    s.World().SetSubsteps(parts);
    // The moving side passes through the other one along x, from -3 to +3.
    const bool partMoves = c.part != Side::Static;
    SceneObject& sensor =
        s.Box("sensor", {partMoves ? 0.0f : -3.0f, 0, 0}, {1, 1, 1}, nullptr, true);
    SceneObject& part = s.Box("part", {partMoves ? -3.0f : 0.0f, 0, 0});
    MakeSide(s, sensor, c.sensor);
    MakeSide(s, part, c.part);
    s.Log(sensor, "sensor");
    s.Log(part, "part");
    SceneObject& mover = partMoves ? part : sensor;
    Side moverSide = partMoves ? c.part : c.sensor;
    s.scene.Awaken();
    if (moverSide == Side::Dynamic) mover.GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});

    for (int i = 0; i < 110; ++i) {
        if (moverSide == Side::Kinematic)
            mover.GetTransform().SetLocalPosition({-3.0f + 0.06f * static_cast<float>(i), 0, 0});
        s.Step();
    }
    EXPECT_GT(mover.GetTransform().Position().x, 3.0f) << "the mover went all the way through";
    EXPECT_EQ(*s.lines, (Lines{"sensor enter part", "part enter sensor", "sensor leave part",
                               "part leave sensor"}));
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, TriggerPairs,
    ::testing::Values(PairCase{"StaticTriggerKinematicBody", Side::Static, Side::Kinematic},
                      PairCase{"StaticTriggerDynamicBody", Side::Static, Side::Dynamic},
                      PairCase{"KinematicTriggerStaticCollider", Side::Kinematic, Side::Static},
                      PairCase{"KinematicTriggerKinematicBody", Side::Kinematic, Side::Kinematic},
                      PairCase{"KinematicTriggerDynamicBody", Side::Kinematic, Side::Dynamic},
                      PairCase{"DynamicTriggerStaticCollider", Side::Dynamic, Side::Static},
                      PairCase{"DynamicTriggerDynamicBody", Side::Dynamic, Side::Dynamic}),
    [](const auto& info) { return std::string(info.param.name); });

// A fist's trigger on a forearm body nested in a torso body, a foe's body in reach of both.
TEST(Triggers, OffForTheOwnTreeATriggerMeetsOnlyOtherBodies) {
    PhysicsScene s;
    SceneObject& torso = s.Box("torso", {0, 0, 0}, {1, 1, 1});
    SceneObject& forearm = s.Box("forearm", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, &torso);
    SceneObject& fist = s.Box("fist", {0.6f, 0, 0}, {0.4f, 0.4f, 0.4f}, &forearm, true);
    SceneObject& foe = s.Box("foe", {1.2f, 0, 0}, {1, 1, 1});
    for (SceneObject* o : {&torso, &forearm, &foe}) s.Body(*o, true);
    s.Log(fist, "fist");
    s.World().SetOwnTreeTriggers(false);
    s.Step(2);
    EXPECT_EQ(*s.lines, (Lines{"fist enter foe"})) << "the torso is of the fist's own tree";

    s.lines->clear();
    s.World().SetOwnTreeTriggers(true);
    s.Step(2);
    EXPECT_EQ(*s.lines, (Lines{"fist enter torso"})) << "found again, though it never moved";

    s.lines->clear();
    s.World().SetOwnTreeTriggers(false);
    s.Step(2);
    EXPECT_EQ(*s.lines, (Lines{"fist leave torso"}));

    // Moved out from under the torso, the forearm is a tree of its own: the torso counts again.
    s.lines->clear();
    forearm.SetParent(nullptr, true);
    s.Step(2);
    EXPECT_EQ(*s.lines, (Lines{"fist enter torso"}));
}

TEST(Triggers, TwoStaticCollidersNeverPair) {
    PhysicsScene s;
    s.Log(s.Box("zone", {0, 0, 0}, {2, 2, 2}, nullptr, true), "zone");
    s.Log(s.Box("floor", {0, -0.5f, 0}, {10, 1, 10}), "floor");
    s.Step(5);
    EXPECT_TRUE(s.lines->empty());
}

TEST(Triggers, DisablingOrDestroyingATouchingColliderReportsTheLeaveAtOnce) {
    PhysicsScene s;
    SceneObject& zone = s.Box("zone", {0, 0, 0}, {2, 2, 2}, nullptr, true);
    SceneObject& part = s.Box("part", {0, 0, 0});
    s.Body(part, true);
    s.Log(zone, "zone");
    s.Step(2);
    ASSERT_EQ(*s.lines, (Lines{"zone enter part"}));

    s.lines->clear();
    part.SetActive(false);
    EXPECT_EQ(*s.lines, (Lines{"zone leave part"})) << "inside the call that disables it";
    s.Step(2);
    part.SetActive(true);
    s.Step(1);
    EXPECT_EQ(*s.lines, (Lines{"zone leave part", "zone enter part"}));

    s.lines->clear();
    s.scene.Destroy(part);
    s.Step(1);
    EXPECT_EQ(*s.lines, (Lines{"zone leave part"}));
    s.Step(2);
    EXPECT_EQ(s.lines->size(), 1u);
    EXPECT_EQ(s.World().ColliderCount(), 1u);
}

TEST(Triggers, AChildColliderOfACompoundBodyIsNamedAndBothObjectsHearIt) {
    PhysicsScene s;
    SceneObject& zone = s.Box("zone", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, nullptr, true);
    SceneObject& robot = s.scene.CreateObject("robot");
    SceneObject& left = s.Box("left", {-1, 0, 0}, {0.5f, 0.5f, 0.5f}, &robot);
    SceneObject& right = s.Box("right", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, &robot);
    s.Body(robot, false, 2, false);
    test::TriggerLog& zoneLog = s.Log(zone, "zone");
    s.Log(robot, "robot");
    s.Log(left, "left");
    s.Log(right, "right");
    test::TriggerLog& rightLog = s.Log(right, "right2");
    s.Step(2);
    EXPECT_EQ(*s.lines, (Lines{"zone enter right", "right enter zone", "right2 enter zone",
                               "robot enter zone"}));
    EXPECT_EQ(zoneLog.lastOther, right.GetComponent<BoxCollider>());
    EXPECT_EQ(rightLog.lastOther, zone.GetComponent<BoxCollider>());
    EXPECT_EQ(right.GetComponent<BoxCollider>()->AttachedRigidbody(),
              robot.GetComponent<Rigidbody>());
}

TEST(Triggers, PairsOfOneStepArriveInCreationOrderAndLeavesComeFirst) {
    PhysicsScene s;
    SceneObject& a = s.Box("a", {0, 0, 0}, {1, 1, 1}, nullptr, true);
    SceneObject& b = s.Box("b", {5, 0, 0}, {1, 1, 1}, nullptr, true);
    SceneObject& mover = s.Box("mover", {0, 0, 0});
    SceneObject& second = s.Box("second", {5, 0, 0});
    s.Body(mover, true);
    s.Body(second, true);
    s.Log(mover, "mover");
    s.Log(second, "second");
    s.Step(1);
    EXPECT_EQ(*s.lines, (Lines{"mover enter a", "second enter b"}));
    s.lines->clear();
    // In one step the mover leaves a and enters b.
    mover.GetTransform().SetLocalPosition({5, 0, 0});
    s.Step(1);
    EXPECT_EQ(*s.lines, (Lines{"mover leave a", "mover enter b"}));
    (void)a;
    (void)b;
}

TEST(Triggers, AHandlerThatSwitchesTheOtherColliderOffEndsThePairCleanly) {
    PhysicsScene s;
    SceneObject& zone = s.Box("zone", {0, 0, 0}, {2, 2, 2}, nullptr, true);
    SceneObject& part = s.Box("part", {0, 0, 0});
    s.Body(part, true);
    s.Log(zone, "zone").onEvent = [&](Collider& other, bool enter) {
        if (enter) other.Owner().SetActive(false);
    };
    s.Log(part, "part");
    s.Step(3);
    EXPECT_EQ(*s.lines, (Lines{"zone enter part", "zone leave part"}))
        << "the part never heard the enter, so it hears no leave";
}

TEST(Triggers, ATriggerSwitchedSolidInItsOwnHandlerStopsTheEvents) {
    PhysicsScene s;
    SceneObject& ball = s.scene.CreateObject("ball");
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetTrigger(true);
    s.Body(ball, false, 1, false);
    SceneObject& finish = s.Box("finish", {0, 0, 0}, {2, 2, 2});
    s.Log(ball, "ball").onEvent = [&](Collider&, bool enter) {
        if (!enter) return;
        ball.GetComponent<Rigidbody>()->SetKinematic(true);
        sphere.SetTrigger(false);
    };
    s.Step(4);
    EXPECT_EQ(*s.lines, (Lines{"ball enter finish", "ball leave finish"}))
        << "two solids do not make a trigger pair";
    (void)finish;
}

}  // namespace rb

namespace rb {

// A sphere trigger beside a box: it counts as touching from the moment the surfaces meet.
class TriggerGap : public ::testing::TestWithParam<std::pair<float, bool>> {};

TEST_P(TriggerGap, ASphereTouchesABoxWhenTheSurfacesMeet) {
    const auto [gap, touching] = GetParam();
    PhysicsScene s;
    s.Box("box", {0, 0, 0});  // static, faces at +-0.5
    SceneObject& ball = s.scene.CreateObject("ball");
    ball.GetTransform().SetLocalPosition({0.5f + 0.25f + gap, 0.1f, 0.2f});
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(0.25f);
    sphere.SetTrigger(true);
    s.Body(ball, true);
    s.Log(ball, "ball");
    s.scene.Awaken();
    s.Step(2);
    EXPECT_EQ(*s.lines, touching ? Lines{"ball enter box"} : Lines{}) << "gap " << gap;
}

INSTANTIATE_TEST_SUITE_P(Gaps, TriggerGap,
                         ::testing::Values(std::pair{-0.2f, true}, std::pair{-0.01f, true},
                                           std::pair{0.01f, false}, std::pair{0.3f, false}));

}  // namespace rb

namespace rb {

// A fist's sensor against a chest plate in a clinch: the solver pushes it in and out by a few
// millimetres from step to step. That is one touch, until the two are clearly apart.
TEST(Triggers, ASensorRestingWithJitterAgainstAPartTouchesItOnceUntilClearlyApart) {
    PhysicsScene s;
    SceneObject& plate = s.Box("plate", {0, 0, 0});  // faces at +-0.5
    s.Body(plate, true);
    SceneObject& fist = s.scene.CreateObject("fist");
    auto& sphere = fist.AddComponent<SphereCollider>();
    sphere.SetRadius(0.11f);
    sphere.SetTrigger(true);
    s.Body(fist, true);
    s.Log(fist, "fist");
    auto at = [&](float gap) { fist.GetTransform().SetLocalPosition({0.5f + 0.11f + gap, 0, 0}); };
    at(-0.005f);
    s.scene.Awaken();
    s.Step();
    ASSERT_EQ(*s.lines, (Lines{"fist enter plate"}));

    // Pressed in, then clear by 2 to 8 mm for one step, over and over.
    for (int i = 0; i <= 40; ++i) {
        at(i % 2 ? 0.002f * static_cast<float>(1 + i % 4) : -0.004f);
        s.Step();
    }
    EXPECT_EQ(*s.lines, (Lines{"fist enter plate"})) << "jitter is no new touch";

    // Apart by a little, for two steps in a row: that is a leave, at the second step.
    at(0.01f);
    s.Step();
    EXPECT_EQ(s.lines->size(), 1u);
    s.Step();
    EXPECT_EQ(*s.lines, (Lines{"fist enter plate", "fist leave plate"}));

    // A new touch is a new enter; pulled clearly away, it leaves in that same step.
    s.lines->clear();
    at(-0.005f);
    s.Step();
    at(0.3f);
    s.Step();
    EXPECT_EQ(*s.lines, (Lines{"fist enter plate", "fist leave plate"}));
}

}  // namespace rb
