#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fight/EnemyGroundCheck.hpp"
#include "fight/EnemyJump.hpp"
#include "fight/GroundCheck.hpp"
#include "fight/PelvisJump.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/GameFixture.hpp"
#include "support/Probe.hpp"

namespace rb {
namespace {

using test::GameFixture;

// A spring robot as a 1-unit box standing on a floor, with its ground sensor (a thin trigger at
// its feet) on a child. Every upward kick of its vertical speed is recorded with its time.
template <class Jump, class Sensor>
struct SpringRobot {
    GameFixture fx;
    Jump* jump = nullptr;
    Rigidbody* body = nullptr;
    SceneObject* robot = nullptr;
    std::vector<double> hops;  // game time of each hop
    std::vector<float> kicks;  // the vertical speed each hop added
    float lastVy = 0;

    SpringRobot(const std::string& floorTag, float mass, bool spring, bool startOnGround) {
        SceneObject& floor = fx.CreateObject("Floor");
        floor.SetTag(floorTag);
        floor.GetTransform().SetPosition({0, -2, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 4, 20});

        robot = &fx.CreateObject("Robot");
        robot->GetTransform().SetPosition({0, 0.5f, 0});
        robot->AddComponent<BoxCollider>();
        body = &robot->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetConstraints(Freeze::Rotation);
        jump = &robot->AddComponent<Jump>();
        jump->isSpring = spring;
        jump->isCanJump = startOnGround;
        SceneObject& feet = fx.CreateObject("Feet", robot);
        feet.GetTransform().SetLocalPosition({0, -0.5f, 0});
        BoxCollider& sensor = feet.AddComponent<BoxCollider>();
        sensor.SetSize({0.8f, 0.2f, 0.8f});
        sensor.SetTrigger(true);
        feet.AddComponent<Sensor>();

        test::Probe& probe = robot->AddComponent<test::Probe>();
        probe.onStep = [this](test::Probe&) {
            const float vy = body->Velocity().y;
            if (vy - lastVy > 1 && vy > 1) {  // a landing only stops the fall
                hops.push_back(fx.GetScene().GetClock().Time());
                kicks.push_back(vy - lastVy);
            }
            lastVy = vy;
        };
    }
};

template <class Pair>
class MovementJump : public ::testing::Test {};

struct PlayerKinds {
    using Jump = PelvisJump;
    using Sensor = GroundCheck;
};
struct EnemyKinds {
    using Jump = EnemyJump;
    using Sensor = EnemyGroundCheck;
};
using Kinds = ::testing::Types<PlayerKinds, EnemyKinds>;
TYPED_TEST_SUITE(MovementJump, Kinds);

TYPED_TEST(MovementJump, ASpringRobotHopsEveryTwoSecondsOnlyFromTheGround) {
    using Robot = SpringRobot<typename TypeParam::Jump, typename TypeParam::Sensor>;
    struct Case {
        const char* name;
        const char* floorTag;
        float mass;
        bool spring;
        bool startOnGround;  // the start value of isCanJump
        std::vector<double> hops;
    };
    const std::vector<Case> cases = {
        {"on the ground", "ground", 10, true, true, {1.5, 3.5, 5.5}},
        {"sensor finds the ground itself", "ground", 10, true, false, {1.5, 3.5, 5.5}},
        {"no springs", "ground", 10, false, true, {}},
        {"a floor that is not ground", "Untagged", 10, true, false, {}},
        // Light enough to be still in the air at 3.5 s: that hop is lost.
        {"a hop due in the air is lost", "ground", 3, true, true, {1.5, 5.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Robot r(c.floorTag, c.mass, c.spring, c.startOnGround);
        r.fx.Run(6);
        ASSERT_EQ(r.hops.size(), c.hops.size());
        for (std::size_t i = 0; i < c.hops.size(); ++i) {
            EXPECT_NEAR(r.hops[i], c.hops[i], 0.05) << "hop " << i;
            // A force over one step of 0.02 s, not an impulse, less that step's gravity.
            EXPECT_NEAR(r.kicks[i], 2500 * 0.02f / c.mass - 9.81f * 0.02f, 0.05f) << "hop " << i;
        }
        EXPECT_EQ(TypeParam::Jump::singletone, r.jump);
    }
}

TYPED_TEST(MovementJump, TheGroundSensorFollowsGroundContactOnly) {
    using Robot = SpringRobot<typename TypeParam::Jump, typename TypeParam::Sensor>;
    Robot r("ground", 10, false, false);
    r.fx.Run(0.1);
    EXPECT_TRUE(r.jump->isCanJump) << "standing on the ground";

    // Thrown up, it leaves the ground and lands on it again.
    r.body->SetVelocity({0, 10, 0});
    r.fx.Run(0.3);
    EXPECT_FALSE(r.jump->isCanJump) << "in the air";
    r.fx.Run(3);
    EXPECT_TRUE(r.jump->isCanJump) << "landed again";

    SceneObject& crate = r.fx.CreateObject("Crate");
    crate.GetTransform().SetPosition({0, 0.5f, 3});
    crate.AddComponent<BoxCollider>();
    r.body->SetPosition({0, 1.5f, 3});
    r.fx.Run(0.5);
    EXPECT_FALSE(r.jump->isCanJump) << "a crate is not the ground";
}

TYPED_TEST(MovementJump, TheClassWideReferenceLastsAsLongAsTheComponent) {
    using Robot = SpringRobot<typename TypeParam::Jump, typename TypeParam::Sensor>;
    {
        Robot r("ground", 10, true, true);
        r.fx.Frame();
        EXPECT_EQ(TypeParam::Jump::singletone, r.jump);
        r.fx.GetScene().Destroy(*r.robot);
        r.fx.Run(4);  // the pending hops of the destroyed robot are dropped
        EXPECT_EQ(TypeParam::Jump::singletone, nullptr);
        EXPECT_TRUE(r.fx.log.Texts(LogLevel::Error).empty());
    }
    EXPECT_EQ(TypeParam::Jump::singletone, nullptr);
}

TEST(MovementJumpSensors, ARobotWithoutABodyKeepsItsHopsGoingAndSaysWhy) {
    GameFixture fx;
    PelvisJump& jump = fx.Add<PelvisJump>("Robot");
    jump.isSpring = jump.isCanJump = true;
    fx.Run(4);
    const std::vector<std::string> errors = fx.log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u) << "at 1.5 and at 3.5 s";
    EXPECT_NE(errors[0].find("no Rigidbody"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace rb
