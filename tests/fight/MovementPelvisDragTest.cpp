/*
 * Checks how the stick, the held pointer and the two robots' places along z turn into velocity and
 * facing for the player's and the enemy's pelvis. The table-driven tests build a fresh DragFight
 * for each case, set places, factors and input, step the fight and then read bodies and bones.
 * Whatever a step is judged on must be set before that step. Bodies often start with kDrift, so a
 * component the movement leaves alone can be told from one it writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "fight/MovementFixture.hpp"
#include "platform/core/Log.hpp"

namespace rb {
namespace {

using test::DragFight;

// The rotation of an object against Euler angles in degrees, within a hundredth of a degree.
void ExpectRotation(const SceneObject& o, Vec3 euler) {
    // Compares the rotations themselves, not their Euler angles, because one rotation has several
    // Euler triples: (0, 180, 0) and (180, 0, 180) are the same. The angles are only printed to
    // make a failure readable.
    EXPECT_LT(Quat::Angle(o.GetTransform().Rotation(), Quat::Euler(euler)), 0.01f)
        << "rotation " << o.GetTransform().EulerAngles().x << ", "
        << o.GetTransform().EulerAngles().y << ", " << o.GetTransform().EulerAngles().z;
}

// Where a body started moving before the step: the movement keeps what it does not set.
constexpr Vec3 kDrift{0.25f, 0.5f, 3};

// The deflection gives only the direction, never the size: the speed is 8 times the factor, with
// the sign opposite to the stick. With factor 1.5, a deflection of -0.01 gives 12 and one of 1
// gives -12.
TEST(MovementPelvisDrag, AnyHorizontalDeflectionDrivesThePlayerAtFullSpeed) {
    struct Case {
        const char* name;
        float h;      // stick deflection
        float speed;  // the play start's speed factor
        float vz;     // expected z velocity
    };
    const Case cases[] = {
        {"a hundredth to the right", 0.01f, 1, -8},
        {"full right", 1, 1, -8},
        {"a hundredth to the left on rollers", -0.01f, 1.5f, 12},
        {"half left", -0.5f, 1, 8},
        {"full right on rollers", 1, 1.5f, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFight f;
        f.playStart->speedOfTranslation = c.speed;
        f.player.body->SetVelocity(kDrift);
        f.Hold({c.h, 0});
        f.Step();
        // Without this guard a stick that missed the input would look like a fault of the
        // movement.
        ASSERT_FLOAT_EQ(f.stick->Horizontal(), c.h);
        const Vec3 v = f.player.body->Velocity();
        EXPECT_FLOAT_EQ(v.z, c.vz);
        EXPECT_FLOAT_EQ(v.x, kDrift.x) << "x is kept";
        EXPECT_FLOAT_EQ(v.y, kDrift.y) << "y is kept without flight";

        // The distance is counted from after the first step. Ten more steps make 0.2 s, so a speed
        // of -8 must carry the player by -1.6.
        const float z = f.player.body->Position().z;
        for (int i = 0; i < 10; ++i) f.Step();
        EXPECT_NEAR(f.player.body->Position().z - z, c.vz * 0.2f, 1e-3f)
            << "it keeps moving at that speed while held";
    }
}

TEST(MovementPelvisDrag, WithoutASidewaysStickThePlayersZVelocityIsLeftAlone) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*press)(DragFight&);
    };
    const Case cases[] = {
        {"stick held at its centre",
         [](DragFight& f) {
             f.Hold({0, 0});
         }},
        {"pointer held away from the stick", [](DragFight& f) { f.HoldElsewhere(); }},
        {"stick pushed but the pointer released",
         [](DragFight& f) {
             // The step with the stick at full right really drives the player first, so the case
             // shows that letting go ends the drive.
             f.Hold({1, 0});
             f.Step();
             f.Release();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFight f;
        c.press(f);
        // Set after the input, because the last case already steps inside press and would
        // otherwise have overwritten the z of kDrift.
        f.player.body->SetVelocity(kDrift);
        f.Step();
        EXPECT_EQ(f.player.body->Velocity(), kDrift);
    }
}

// Past the threshold the speed is fixed, not scaled: 0.71 and 1 both give 2 upwards, -0.71 and -1
// both give -6.
TEST(MovementPelvisDrag, AFlyingRobotRisesOrDivesOnlyPastSevenTenths) {
    struct Case {
        const char* name;
        bool canFly;
        float v;   // stick deflection upwards
        float vy;  // expected vertical velocity
    };
    const Case cases[] = {
        {"full up", true, 1, 2},
        {"full down", true, -1, -6},
        {"just past 0.7 up", true, 0.71f, 2},
        {"just past 0.7 down", true, -0.71f, -6},
        // 0.7f is 0.699999988..., below the double 0.7; -0.7f likewise lies above -0.7.
        {"exactly 0.7f up", true, 0.7f, kDrift.y},
        {"exactly 0.7f down", true, -0.7f, kDrift.y},
        {"no turbine: full up", false, 1, kDrift.y},
        {"no turbine: full down", false, -1, kDrift.y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFight f;
        f.playStart->isCanFly = c.canFly;
        f.player.body->SetVelocity(kDrift);
        f.Hold({0, c.v});
        f.Step();
        // Compared exactly, unlike the horizontal check: the next float above 0.7f is already
        // greater than 0.7, so a deviation that a float tolerance accepts could move a boundary
        // case to the other side.
        ASSERT_EQ(f.stick->Vertical(), c.v);
        const Vec3 v = f.player.body->Velocity();
        EXPECT_FLOAT_EQ(v.y, c.vy);
        EXPECT_FLOAT_EQ(v.z, kDrift.z) << "no sideways deflection: z is kept";
        EXPECT_FLOAT_EQ(v.x, kDrift.x);
    }
}

TEST(MovementPelvisDrag, FlightAndDriveCombineOnOneDiagonal) {
    DragFight f;
    f.playStart->isCanFly = true;
    // The two axes are judged separately: -0.6 is enough to drive at the full 8, as sideways has
    // no such threshold, while -0.8 is past -0.7 and dives at -6.
    f.Hold({-0.6f, -0.8f});
    f.Step();
    EXPECT_FLOAT_EQ(f.player.body->Velocity().z, 8);
    EXPECT_FLOAT_EQ(f.player.body->Velocity().y, -6);
}

TEST(MovementPelvisDrag, ThePlayerFacesTheOpponentAndKeepsItsTiltOnlyWhileHeld) {
    struct Case {
        const char* name;
        float enemyZ;  // the player stands at z = 0
        bool held;
        Vec3 expected;
    };
    // The yaw of 90 lies between the two facings, 0 and 180, so a turn to either side shows, and
    // so does a wrong turn when both stand at the same z.
    constexpr Vec3 kStart{20, 90, 0};
    const Case cases[] = {
        {"opponent ahead, held", 20, true, {20, 0, 0}},
        {"opponent behind, held", -20, true, {20, 180, 0}},
        {"opponent ahead, not held", 20, false, {0, 0, 0}},
        {"opponent behind, not held", -20, false, {0, 180, 0}},
        {"same z, held", 0, true, kStart},
        {"same z, not held", 0, false, kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFight f;
        f.PlaceAt(f.enemy, c.enemyZ);
        f.player.bone->GetTransform().SetEulerAngles(kStart);
        // A pointer held away from the stick is enough to count as held, so the tilt does not
        // depend on a deflection.
        if (c.held) f.HoldElsewhere();
        for (int i = 0; i < 3; ++i) f.Step();
        ExpectRotation(*f.player.bone, c.expected);
    }
}

// Facing and walking are separate: the yaw follows the side the enemy stands on in every case, but
// its z velocity is written only while walking. On rollers, 20 ahead, that is -8 * 1.4 = -11.2.
TEST(MovementPelvisDrag, TheEnemyWalksTowardsThePlayerOnlyWhileItsAnimatorSaysWalk) {
    struct Case {
        const char* name;
        float enemyZ;  // the player stands at z = 0
        bool walking;
        float speed;  // the enemy's speed factor
        float vz;
        float yaw;
    };
    const Case cases[] = {
        {"ahead of the player, walking", 20, true, 1, -8, 0},
        {"ahead, walking on rollers", 20, true, 1.4f, -8 * 1.4f, 0},
        {"behind the player, walking", -20, true, 1, 8, 180},
        {"ahead, not walking", 20, false, 1, kDrift.z, 0},
        {"behind, not walking", -20, false, 1.4f, kDrift.z, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFight f;
        f.PlaceAt(f.enemy, c.enemyZ);
        // One step must clear both tilts, 30 and 10, although the pointer is held: holding keeps
        // the tilt of the player only.
        f.enemy.bone->GetTransform().SetEulerAngles({30, 90, 10});
        f.enemyAnimator->SetBool("isWalk", c.walking);
        f.enemyStats->speedOfTranslation = c.speed;
        // With flight allowed and the stick fully up, a player would rise at 2; the enemy must
        // keep its 0.5.
        f.playStart->isCanFly = true;
        f.enemy.body->SetVelocity(kDrift);
        f.Hold({1, 1});  // the player's stick never moves the enemy
        f.Step();
        const Vec3 v = f.enemy.body->Velocity();
        EXPECT_FLOAT_EQ(v.z, c.vz);
        EXPECT_FLOAT_EQ(v.x, kDrift.x);
        EXPECT_FLOAT_EQ(v.y, kDrift.y);
        ExpectRotation(*f.enemy.bone, {0, c.yaw, 0});
    }
}

TEST(MovementPelvisDrag, AtTheSameZNeitherRobotTurnsAndOnlyTheStickStillDrives) {
    DragFight f;
    f.PlaceAt(f.enemy, 0);
    f.enemyAnimator->SetBool("isWalk", true);
    f.player.bone->GetTransform().SetEulerAngles({0, 90, 0});
    f.enemy.bone->GetTransform().SetEulerAngles({0, 270, 0});
    // The drift's z of 3 must survive, so at equal z the enemy's velocity is left as it is and not
    // set to zero.
    f.enemy.body->SetVelocity(kDrift);
    f.Hold({1, 0});
    f.Step();
    ExpectRotation(*f.player.bone, {0, 90, 0});
    ExpectRotation(*f.enemy.bone, {0, 270, 0});
    EXPECT_EQ(f.enemy.body->Velocity(), kDrift) << "the enemy does not move in that step";
    EXPECT_FLOAT_EQ(f.player.body->Velocity().z, -8);
}

TEST(MovementPelvisDrag, WithoutTheSettingsBothRobotsUseFactorOneAndSaySoOnce) {
    DragFight f;
    // Cleared only after the fixture is built, so the robots are complete and lack nothing but
    // their settings.
    PlayBtnEvents::singletone = nullptr;
    PlayerDrive::current = nullptr;
    EnemyCharackteristicks::singletone = nullptr;
    f.enemyAnimator->SetBool("isWalk", true);
    f.Hold({1, 1});
    // Five steps with two robots would give ten errors if the message were repeated in each step.
    for (int i = 0; i < 5; ++i) f.Step();
    EXPECT_FLOAT_EQ(f.player.body->Velocity().z, -8);
    EXPECT_FLOAT_EQ(f.player.body->Velocity().y, 0) << "no flight without the play start";
    EXPECT_FLOAT_EQ(f.enemy.body->Velocity().z, -8);
    EXPECT_EQ(f.fx.log.Texts(LogLevel::Error).size(), 2u) << "one line per robot";

    // Without the enemy's animator the enemy stands; a robot without its pelvis does nothing.
    AnimationControl::singletone = nullptr;
    f.player.drag->pelvis = nullptr;
    // The enemy was still moving at -8; starting it from rest means that a speed after the step
    // can only come from the movement.
    f.enemy.body->SetVelocity({});
    f.Step();
    EXPECT_EQ(f.enemy.body->Velocity(), (Vec3{}));
}

}  // namespace
}  // namespace rb
