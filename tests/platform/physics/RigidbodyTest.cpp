#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "PhysicsFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/PhysicsRegistry.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {
using test::PhysicsScene;

namespace {

constexpr float kDt = 0.02f;

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vec3 push;
    Vec3 expectedDv;  // for a 4 kg body
};

}  // namespace

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// The same with the world stepped in one part, in four equal parts, or in a short first part
// and a long second one per fixed step.
TEST_P(ForceModes, ChangeTheVelocityOnceByTheirRule) {
    const ForceCase& c = GetParam();
    for (auto [parts, firstShare] : {std::pair{1, 0.0f}, {4, 0.0f}, {2, 0.3f}}) {
        SCOPED_TRACE(parts);
        PhysicsScene s;
        s.World().SetSubsteps(parts);
        s.World().SetFirstPartShare(firstShare);
        SceneObject& o = s.Box("block", {0, 10, 0});
        Rigidbody& body = s.Body(o, false, 4, false);
        s.Step(1);
        body.AddForce(c.push, c.mode);
        s.Step(1);
        Vec3 v = body.Velocity();
        EXPECT_NEAR(v.x, c.expectedDv.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expectedDv.y, 1e-4f);
        s.Step(3);
        EXPECT_NEAR(body.Velocity().x, c.expectedDv.x, 1e-4f) << "nothing pushes in the next steps";
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, ForceModes,
    ::testing::Values(
        // The game's hop: 2500 N up over one step on a 4 kg body: 2500 * 0.02 / 4 = 12.5 m/s.
        ForceCase{"ForceOverOneStep", ForceMode::Force, {0, 2500, 0}, {0, 2500 * kDt / 4, 0}},
        ForceCase{"Acceleration", ForceMode::Acceleration, {100, 0, 0}, {100 * kDt, 0, 0}},
        ForceCase{"Impulse", ForceMode::Impulse, {8, 0, 0}, {2, 0, 0}},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, {3, -1, 0}, {3, -1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, KinematicBodyWaitsThenFallsWhenDynamicThenStopsWhenKinematicAgain) {
    PhysicsScene s;
    SceneObject& o = s.Box("limb", {0, 10, 0});
    Rigidbody& body = s.Body(o, true);
    s.Step(10);
    EXPECT_EQ(o.GetTransform().Position().y, 10.0f) << "kinematic: gravity does nothing";

    body.SetKinematic(false);
    s.Step(25);
    float y = o.GetTransform().Position().y;
    EXPECT_LT(y, 9.0f);
    EXPECT_LT(body.Velocity().y, -4.0f);

    body.SetKinematic(true);
    s.Step(10);
    EXPECT_EQ(o.GetTransform().Position().y, y) << "frozen where it stood";
    o.GetTransform().SetPosition({2, 3, 0});
    s.Step(1);
    EXPECT_NEAR(body.Position().x, 2, 1e-5f) << "a kinematic body follows its object";
    EXPECT_NEAR(body.Position().y, 3, 1e-5f);
}

TEST(Rigidbody, SwitchedToDynamicAfterAHandMoveItStartsAtRest) {
    // A kinematic body moved by setting its object's transform, then let go: the move is a
    // teleport, not motion, whether the switch comes a step after the move or before any step.
    struct Case {
        const char* name;
        Vec3 move;
        Quat turn;
        bool stepBeforeSwitch;
    };
    const Quat quarter = Quat::AxisAngle({0, 1, 0}, 90);
    const Case cases[] = {{"moved, stepped, switched", {2, 0, 0}, Quat{}, true},
                          {"turned, stepped, switched", {}, quarter, true},
                          {"moved and turned, switched at once", {2, 0, 0}, quarter, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        SceneObject& o = s.Box("limb", {0, 10, 0});
        Rigidbody& body = s.Body(o, true, 1, false);
        s.Step(3);
        o.GetTransform().SetPosition(Vec3{0, 10, 0} + c.move);
        o.GetTransform().SetRotation(c.turn);
        if (c.stepBeforeSwitch) s.Step(1);
        body.SetKinematic(false);
        EXPECT_NEAR(body.Velocity().Length(), 0, 1e-6f);
        EXPECT_NEAR(body.AngularVelocity().Length(), 0, 1e-6f);
        s.Step(5);
        EXPECT_NEAR(body.Velocity().Length(), 0, 1e-5f);
        EXPECT_NEAR(body.AngularVelocity().Length(), 0, 1e-5f);
        Vec3 p = o.GetTransform().Position();
        EXPECT_NEAR(p.x, 2 * (c.move.x != 0), 1e-4f) << "stays where it was put";
        EXPECT_NEAR(p.y, 10, 1e-4f);
        EXPECT_NEAR(Quat::Angle(o.GetTransform().Rotation(), c.turn), 0, 0.01f);
    }
}

TEST(Rigidbody, KinematicBodyPushesADynamicOne) {
    PhysicsScene s;
    SceneObject& pusher = s.Box("pusher", {-2, 0, 0});
    s.Body(pusher, true);
    SceneObject& crate = s.Box("crate", {0, 0, 0});
    s.Body(crate, false, 1, false);
    for (int i = 0; i < 50; ++i) {
        pusher.GetTransform().SetLocalPosition({-2 + 0.04f * static_cast<float>(i), 0, 0});
        s.Step();
    }
    EXPECT_GT(crate.GetTransform().Position().x, 0.5f);
}

TEST(Rigidbody, FrozenAxesDoNotMove) {
    PhysicsScene s;
    SceneObject& o = s.Box("pelvis", {1, 5, 2});
    Rigidbody& body = s.Body(o, false, 2);
    body.SetConstraints(Freeze::PositionX | Freeze::RotationZ | Freeze::RotationY);
    s.Step(1);
    body.SetVelocity({4, 0, 1});
    for (int i = 0; i < 20; ++i) {
        body.AddForce({50, 0, 0});
        body.AddTorque({5, 5, 5});
        s.Step();
    }
    Vec3 p = o.GetTransform().Position();
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_LT(p.y, 5.0f) << "y is free: it falls";
    EXPECT_GT(p.z, 2.0f) << "z is free: it moves";
    EXPECT_EQ(body.Velocity().x, 0.0f);
    Vec3 w = body.AngularVelocity();
    EXPECT_EQ(w.y, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
    EXPECT_GT(std::fabs(w.x), 0.1f) << "x rotation is free";
}

TEST(Rigidbody, VelocitySetPerAxisKeepsTheOtherAxes) {
    PhysicsScene s;
    SceneObject& o = s.Box("pelvis", {0, 5, 0});
    Rigidbody& body = s.Body(o);
    s.Step(10);
    Vec3 v = body.Velocity();
    body.SetVelocity({v.x, v.y, -8});
    s.Step(1);
    EXPECT_NEAR(body.Velocity().z, -8, 1e-4f);
    EXPECT_LT(body.Velocity().y, v.y) << "still falling";
}

TEST(Rigidbody, MovingTheObjectByHandMovesTheBody) {
    PhysicsScene s;
    s.Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject& robot = s.scene.CreateObject("robot");
    SceneObject& pelvis = s.Box("pelvis", {0, 0.5f, 0}, {1, 1, 1}, &robot);
    Rigidbody& body = s.Body(pelvis);
    s.Step(50);
    EXPECT_NEAR(body.Position().y, 0.5f, 0.05f) << "rests on the ground";

    // Put back at a start place by moving the robot's root: the body comes along.
    robot.GetTransform().SetPosition({5, 3, -4});
    s.Step(1);
    EXPECT_NEAR(body.Position().x, 5, 1e-4f);
    EXPECT_NEAR(body.Position().z, -4, 1e-4f);
    EXPECT_GT(body.Position().y, 3.3f);
    // And by setting the body's own object.
    pelvis.GetTransform().SetPosition({-7, 1, 0});
    s.Step(1);
    EXPECT_NEAR(body.Position().x, -7, 1e-4f);
}

TEST(Rigidbody, NestedDynamicBodiesWriteTheirOwnPoses) {
    PhysicsScene s;
    s.Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject& upper = s.Box("upper", {0, 3, 0});
    SceneObject& lower = s.Box("lower", {3, 2, 0}, {1, 1, 1}, &upper);
    s.scene.Awaken();
    Rigidbody& lb = s.Body(lower);  // the child's body registers first
    Rigidbody& ub = s.Body(upper);
    upper.GetTransform().SetLocalRotation(Quat::Euler(0, 30, 0));
    // Each object stands where its own body is after every step, though the parent moves and
    // turns meanwhile.
    auto close = [](Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; };
    for (int i = 0; i < 80; ++i) {
        s.Step();
        ASSERT_TRUE(close(upper.GetTransform().Position(), ub.Position())) << "step " << i;
        ASSERT_TRUE(close(lower.GetTransform().Position(), lb.Position())) << "step " << i;
    }
    EXPECT_NEAR(lb.Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ub.Position().y, 0.5f, 0.05f);
}

TEST(Rigidbody, ABodyOnAnotherFollowsEveryHandMoveAfterQuietSteps) {
    // carrier (kinematic body) / rider (dynamic body, no gravity), far apart from anything:
    // the rider rests on its carrier. After a few steps with nothing moved, each hand move of
    // the rider or of its carrier must move the rider's body.
    PhysicsScene s;
    SceneObject& carrier = s.Box("carrier", {0, 0, 0});
    SceneObject& rider = s.Box("rider", {3, 0, 0}, {1, 1, 1}, &carrier);
    s.Body(carrier, true);
    Rigidbody& body = s.Body(rider, false, 1, false);
    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec3 at;  // where the rider's body is one step later
    };
    const std::vector<Change> changes = {
        {"rider moved",
         [&] {
             rider.GetTransform().SetLocalPosition({4, 0, 0});
         },
         {4, 0, 0}},
        {"carrier moved",
         [&] {
             carrier.GetTransform().SetPosition({0, 5, 0});
         },
         {4, 5, 0}},
        {"carrier turned",
         [&] {
             carrier.GetTransform().SetLocalEulerAngles({0, 0, 90});
         },
         {0, 9, 0}},
    };
    for (const Change& c : changes) {
        s.Step(3);
        c.apply();
        s.Step(1);
        EXPECT_LT(Vec3::Distance(body.Position(), c.at), 1e-4f) << c.what;
        EXPECT_LT(Vec3::Distance(rider.GetTransform().Position(), c.at), 1e-4f) << c.what;
    }
}

TEST(Rigidbody, BodiesCollidersAndJointsLeaveTheWorldWithTheirObjects) {
    PhysicsScene s;
    s.Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    s.Step(1);
    const std::size_t baseObjects = s.World().EngineObjectCount();
    for (int round = 0; round < 20; ++round) {
        SceneObject& a = s.Box("a", {0, 2, 0});
        SceneObject& b = s.Box("b", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, &a);
        s.Box("sensor", {0, 1, 0}, {0.2f, 0.2f, 0.2f}, &b, true);
        Rigidbody& ab = s.Body(a);
        s.Body(b);
        b.AddComponent<Joint>().SetConnectedBody(&ab);
        s.Step(3);
        EXPECT_EQ(s.World().BodyCount(), 2u);
        EXPECT_EQ(s.World().ConstraintCount(), 1u);
        s.scene.Destroy(a);
        s.Step(1);
    }
    s.Step(1);
    EXPECT_EQ(s.World().BodyCount(), 0u);
    EXPECT_EQ(s.World().ColliderCount(), 1u);
    EXPECT_EQ(s.World().ConstraintCount(), 0u);
    EXPECT_EQ(s.World().EngineObjectCount(), baseObjects);
}

TEST(Rigidbody, RegistryKnowsEveryPhysicsClassByItsSceneName) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
                             "MeshCollider", "PhysicsMaterial", "Joint"}) {
        auto c = registry.Create(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->TypeName(), name);
    }
}

}  // namespace rb

namespace rb {

TEST(Rigidbody, NumbersThatAreNotNumbersAreRefusedAndTheWorldStaysSound) {
    LogCapture log;
    PhysicsScene s;
    s.Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& crate = s.Box("crate", {0, 3, 0});
    Rigidbody& body = s.Body(crate);
    SceneObject& lost = s.Box("lost", {4, 3, 0});
    s.Body(lost);
    s.Box("broken", {-4, 0.5f, 0}).GetComponent<BoxCollider>()->SetSize({NAN, 1, 1});
    SceneObject& swing = s.Box("swing", {8, 3, 0});
    s.Body(swing);
    swing.AddComponent<Joint>().SetTargetRotation(Quat{NAN, 0, 0, 0});
    s.Step(2);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    body.SetVelocity({nan, 0, 0});
    body.AddForce({0, std::numeric_limits<float>::infinity(), 0});
    lost.GetTransform().SetLocalPosition({nan, 0, 0});
    s.Step(100);

    Vec3 p = crate.GetTransform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, 0.5f, 0.05f) << "fell and landed as if nothing had happened";
    EXPECT_TRUE(std::isfinite(lost.GetComponent<Rigidbody>()->Position().x))
        << "a body whose object went nowhere stays where it was";
    EXPECT_NEAR(swing.GetTransform().Position().y, 3, 0.01f) << "its joint still holds";
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Rigidbody on 'crate': ignored a velocity that is not a number"));
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Rigidbody on 'crate': ignored a force that is not a number"));
}

}  // namespace rb

namespace rb {

TEST(Rigidbody, WorldGravityIsSettableAndDragSlowsByItsRule) {
    PhysicsScene s;
    SceneObject& stone = s.Box("stone", {0, 10, 0});
    Rigidbody& falling = s.Body(stone);
    SceneObject& puck = s.Box("puck", {5, 10, 0});
    Rigidbody& sliding = s.Body(puck, false, 1, false);
    sliding.SetDrag(1);
    s.Step(1);
    s.World().SetGravity({0, -20, 0});
    Vec3 before = falling.Velocity();
    sliding.SetVelocity({10, 0, 0});
    s.Step(1);
    EXPECT_NEAR(falling.Velocity().y - before.y, -20 * 0.02f, 1e-4f);
    EXPECT_NEAR(sliding.Velocity().x, 10 / (1 + 1 * 0.02f), 1e-3f) << "v / (1 + drag · dt)";
    s.World().SetGravity({0, 0, 0});
    before = falling.Velocity();
    s.Step(5);
    EXPECT_NEAR(falling.Velocity().y, before.y, 1e-3f);
}

// A body falls in each part by the velocity it has reached in that part (v += g·t, then
// x += v·t), so the drop over one step shows how long the parts were.
TEST(Rigidbody, OneStepIsTakenInPartsOfTheLengthsAsked) {
    struct Case {
        int parts;
        float firstShare;
        double first, rest;  // the parts' lengths in seconds
    };
    for (const Case& c : {Case{1, 0, 0.02, 0}, Case{2, 0, 0.01, 0.01}, Case{2, 0.3f, 0.006, 0.014},
                          Case{3, 0.5f, 0.01, 0.005}, Case{2, 0.95f, 0.01, 0.01},
                          Case{2, std::numeric_limits<float>::quiet_NaN(), 0.01, 0.01}}) {
        SCOPED_TRACE(testing::Message() << c.parts << " parts, first " << c.firstShare);
        PhysicsScene s;
        s.World().SetSubsteps(c.parts);
        s.World().SetFirstPartShare(c.firstShare);
        SceneObject& stone = s.Box("stone", {0, 10, 0});
        s.Body(stone);
        s.Step(1);
        double v = 0, drop = 0;
        for (int i = 0; i < c.parts; ++i) {
            const double t = i == 0 ? c.first : c.rest;
            v += -9.81 * t;
            drop += v * t;
        }
        EXPECT_NEAR(stone.GetTransform().Position().y - 10.0, drop, 1e-5);
    }
}

// A ball driven at 3 units per second onto the ground moves 0.06 per step: with no contact
// distance the contact is found only once it is inside; with one, the contact is there before
// it touches and the ball stops at the surface.
TEST(Rigidbody, AContactDistanceStopsAFastBodyBeforeItSinksIn) {
    auto deepest = [](float distance) {
        PhysicsScene s;
        s.World().SetContactDistance(distance);
        s.Box("ground", {0, -0.5f, 0}, {4, 1, 4});
        SceneObject& ball = s.scene.CreateObject("ball");
        ball.GetTransform().SetPosition({0, 0.333f, 0});
        ball.AddComponent<SphereCollider>().SetRadius(0.2f);
        Rigidbody& body = s.Body(ball, false, 1, false);
        float sunk = 0;
        for (int i = 0; i < 20; ++i) {
            body.SetVelocity({0, -3, 0});
            s.Step(1);
            sunk = std::max(sunk, 0.2f - ball.GetTransform().Position().y);
        }
        return sunk;
    };
    const float without = deepest(0), with = deepest(0.1f);
    EXPECT_GT(without, 0.02f);
    EXPECT_LT(with, 0.005f);
}

// A body driven at 3 units per second at another body moves 0.06 per step. Its deepest sinking
// into the other, by shape pair and setting: the engine's box and sphere pair tests find only
// points inside, so those pairs stop early only by the distance test a contact distance brings;
// a collider offset on its body is tested only where its bounding box meets the other's, so it
// stops early only with a bounds margin.
TEST(Rigidbody, ABodyDrivenAtAnotherStopsAtItsSurfaceWithAContactDistanceAndBoundsMargin) {
    enum class Mover { Box, Ball, OffsetBox };
    struct Case {
        const char* name;
        Mover mover;
        float distance, margin;
        bool stopsAtSurface;
    };
    for (const Case& c : {Case{"box, engine's own", Mover::Box, 0, 0, false},
                          Case{"box", Mover::Box, 0.1f, 0.05f, true},
                          Case{"ball, engine's own", Mover::Ball, 0, 0, false},
                          Case{"ball", Mover::Ball, 0.1f, 0.05f, true},
                          Case{"offset box, no margin", Mover::OffsetBox, 0.1f, 0, false},
                          Case{"offset box", Mover::OffsetBox, 0.1f, 0.05f, true}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.World().SetContactDistance(c.distance);
        s.World().SetBoundsMargin(c.margin);
        // The other body: its face towards the mover at x = -0.5.
        SceneObject& wall = s.scene.CreateObject("wall");
        if (c.mover == Mover::Ball)
            wall.AddComponent<SphereCollider>().SetRadius(0.5f);
        else
            wall.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        s.Body(wall, true);
        // The mover, 0.2 deep along x, starts 0.333 away from that face.
        SceneObject& mover = s.scene.CreateObject("mover");
        mover.GetTransform().SetPosition({-0.5f - 0.2f - 0.333f, 0, 0});
        if (c.mover == Mover::Ball) {
            mover.AddComponent<SphereCollider>().SetRadius(0.2f);
        } else if (c.mover == Mover::Box) {
            mover.AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
        } else {
            SceneObject& plate = s.Box("plate", {0, 0.1f, 0}, {0.4f, 0.4f, 0.4f}, &mover);
            plate.GetTransform().SetLocalPosition({0, 0.1f, 0});
        }
        Rigidbody& body = s.Body(mover, false, 1, false);
        float sunk = 0;
        for (int i = 0; i < 20; ++i) {
            body.SetVelocity({3, 0, 0});
            s.Step(1);
            sunk = std::max(sunk, mover.GetTransform().Position().x + 0.2f + 0.5f);
        }
        if (c.stopsAtSurface)
            EXPECT_LT(sunk, 0.005f);
        else
            EXPECT_GT(sunk, 0.02f);
    }
}

// A box left 0.1 deep in the ground comes out in the next steps either way. Without the split
// impulse the solver pushes it out through its velocity: it rises at a unit per second. With
// it, the part deeper than the engine's threshold is undone by moving the box alone, so it
// rises at a third of that.
TEST(Rigidbody, ABodyDeepInTheGroundIsPushedOutWithSpeedOnlyWithoutTheSplitImpulse) {
    for (bool split : {true, false}) {
        SCOPED_TRACE(split ? "split impulse" : "no split impulse");
        PhysicsScene s;
        s.World().SetSplitImpulse(split);
        EXPECT_EQ(s.World().SplitImpulse(), split);
        s.Box("ground", {0, -0.5f, 0}, {4, 1, 4});
        SceneObject& box = s.Box("box", {0, 0.1f, 0}, {0.4f, 0.4f, 0.4f});
        Rigidbody& body = s.Body(box);
        float fastestUp = 0;
        for (int i = 0; i < 25; ++i) {
            s.Step(1);
            fastestUp = std::max(fastestUp, body.Velocity().y);
        }
        EXPECT_NEAR(box.GetTransform().Position().y, 0.2f, 0.02f) << "out of the ground";
        if (split)
            EXPECT_LT(fastestUp, 0.5f);
        else
            EXPECT_GT(fastestUp, 0.8f);
    }
}

// A ray that passes just beside a box misses it, whatever the bounds margin: the margin widens
// the box the engine culls by, not what a ray can hit. (The ray grazes an edge of the box; the
// engine's own ray test of a box there is off by about 0.005.)
TEST(Rigidbody, ARayPassingBesideABodysBoxMissesItWithABoundsMargin) {
    for (float margin : {0.0f, 0.03f}) {
        SCOPED_TRACE(margin);
        PhysicsScene s;
        s.World().SetBoundsMargin(margin);
        SceneObject& body = s.scene.CreateObject("body");
        s.Box("slot", {0.12f, 0.195f, 0.07f}, {0.16f, 0.2f, 0.1f}, &body);
        s.Body(body, true);
        s.Step(1);
        const Vec3 from{3.474f, 1.967f, 3.478f}, along{-0.6734f, -0.3372f, -0.6579f};
        const std::optional<RaycastHit> hit = s.World().Raycast(from, along, 100, false);
        EXPECT_FALSE(hit) << "hit at " << hit->point.x << ", " << hit->point.y << ", "
                          << hit->point.z;
    }
}

}  // namespace rb
