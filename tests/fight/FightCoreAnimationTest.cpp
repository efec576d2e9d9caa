/*
 * Checks the animation control over the course of a fight: the frozen display pose, the level
 * start, the return to the main screen, the per-frame walking and fighting flags, and the punch
 * styles. Two further tests cover the chainsaw, which turns by elapsed time, and the shine, which
 * turns by frame count. In the fight tests the first frame starts the components, so distances and
 * flags are set after it. The order inside one frame matters too: the enemy's walking is decided
 * from the player's flags before fighting is updated from the distance.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "fight/AnimationControl.hpp"
#include "fight/ChainsawRotate.hpp"
#include "fight/FightCoreScene.hpp"
#include "fight/ShineRotate.hpp"

namespace rb {
namespace {

using test::FightRig;
using test::GameFixture;

// True only if each body matches the given value. A rig with mixed bodies fails for true and for
// false, so the two calls are not opposites.
bool AllKinematic(const FightRig& rig, bool kinematic) {
    for (const Rigidbody* b : rig.bones)
        if (b->IsKinematic() != kinematic) return false;
    return true;
}

TEST(FightCoreAnimation, TheRagdollIsFrozenForDisplayUntilTheLevelStarts) {
    GameFixture fx;
    FightRig rig(fx);
    fx.Frame();
    EXPECT_FALSE(rig.playerAnim.Enabled());
    EXPECT_TRUE(AllKinematic(rig, true));
    const float y = rig.bones[0]->Position().y;
    fx.Run(0.5);
    // Compared exactly and without tolerance, since physics must not move a kinematic body at all.
    EXPECT_EQ(rig.bones[0]->Position().y, y) << "a display body does not fall";

    // The event takes effect within Raise, so the animator and the bodies are checked without
    // another frame.
    rig.start.OnLevelStart.Raise();
    EXPECT_TRUE(rig.playerAnim.Enabled());
    EXPECT_TRUE(AllKinematic(rig, false));
    fx.Run(0.5);
    EXPECT_LT(rig.bones[0]->Position().y, y - 0.5f) << "a live body falls";
    EXPECT_TRUE(rig.enemyAnim.Enabled()) << "the enemy's animator is never switched off";
}

TEST(FightCoreAnimation, PlacingOnTheMainScreenFreezesAndReturnsBothRobots) {
    GameFixture fx;
    FightRig rig(fx);
    // Set before the first frame, so 30 degrees is the rotation to return to. The 120 degrees set
    // later, after the start, must not replace it.
    rig.player.GetTransform().SetRotation(Quat::Euler(0, 30, 0));
    fx.Frame();
    rig.start.OnLevelStart.Raise();
    rig.player.GetTransform().SetPosition({1, 0, 3});
    rig.player.GetTransform().SetRotation(Quat::Euler(0, 120, 0));
    rig.enemy.GetTransform().SetPosition({0, 0, 4});
    // Tilts one live body out of line, so that the levelling below has something to undo.
    rig.bones[1]->SetRotation(Quat::Euler(40, 10, 0));
    fx.Run(0.2);

    rig.control.PlayerPlaceOnMainScreen();
    EXPECT_FALSE(rig.playerAnim.Enabled());
    EXPECT_TRUE(AllKinematic(rig, true));
    EXPECT_EQ(rig.player.GetTransform().Position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(rig.enemy.GetTransform().Position(), (Vec3{0, 0, 5}));
    EXPECT_LT(Quat::Angle(rig.player.GetTransform().Rotation(), Quat::Euler(0, 30, 0)), 0.1f);
    // The bodies were levelled while the robot still faced 120 degrees; turning it back to 30
    // carries them along.
    fx.Frame();
    // The bodies are level at yaw 0 while the robot faces 120 degrees. Turning it back to 30 is a
    // turn of 30 - 120 = -90, which takes them to yaw -90.
    for (const Rigidbody* b : rig.bones)
        EXPECT_LT(Quat::Angle(b->Rotation(), Quat::Euler(0, -90, 0)), 0.1f);
}

TEST(FightCoreAnimation, TheEnemyWalksInWhileThePlayerStandsAndBothFightBelowTwoUnits) {
    struct Case {
        const char* name;
        float distance;
        bool walk, walkBack, fight;  // the player's flags before the frame
        // The enemy walks only if the player neither walks, walks back nor was fighting before the
        // frame; fighting depends on the distance alone. Just below 2 with a standing player, both
        // are therefore true in the same frame.
        bool enemyWalks, fighting;
    };
    // The largest float below 2. Together with the case of exactly 2 it fixes the limit as
    // strictly less than 2.
    const float justBelow = std::nextafter(2.0f, 0.0f);
    const Case cases[] = {
        {"far, standing", 5, false, false, false, true, false},
        {"far, walking", 5, true, false, false, false, false},
        {"far, walking back", 5, false, true, false, false, false},
        {"fighting last frame", 5, false, false, true, false, false},
        {"exactly 2", 2, false, false, false, true, false},
        {"just below 2", justBelow, false, false, false, true, true},
        {"touching", 0, true, false, false, false, true},
        {"just above 2", std::nextafter(2.0f, 3.0f), false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture fx;
        FightRig rig(fx);
        fx.Frame();
        rig.SetDistance(c.distance);
        rig.playerAnim.SetBool("isWalk", c.walk);
        rig.playerAnim.SetBool("isWalkBack", c.walkBack);
        rig.playerAnim.SetBool("isFight", c.fight);
        // The enemy's flags start as the opposite of what is expected, so the frame has to write
        // them for the case to pass.
        rig.enemyAnim.SetBool("isWalk", !c.enemyWalks);
        rig.enemyAnim.SetBool("isFight", !c.fighting);
        fx.Frame();
        EXPECT_EQ(rig.enemyAnim.GetBool("isWalk"), c.enemyWalks);
        EXPECT_EQ(rig.playerAnim.GetBool("isFight"), c.fighting);
        EXPECT_EQ(rig.enemyAnim.GetBool("isFight"), c.fighting);
    }
}

TEST(FightCoreAnimation, CloseCombatStopsTheEnemyFromTheNextFrameOn) {
    GameFixture fx;
    FightRig rig(fx);
    fx.Frame();
    EXPECT_TRUE(rig.enemyAnim.GetBool("isWalk"));
    // At 1.5 the next frame raises isFight but has already let the enemy walk; the frame after
    // that reads isFight and stops it.
    rig.SetDistance(1.5f);
    fx.Frame();
    EXPECT_TRUE(rig.playerAnim.GetBool("isFight"));
    EXPECT_TRUE(rig.enemyAnim.GetBool("isWalk")) << "read before this frame's fight was set";
    fx.Frame();
    EXPECT_FALSE(rig.enemyAnim.GetBool("isWalk"));
    // Leaving takes two frames as well: the first still reads the old isFight and then clears it,
    // the second lets the enemy walk again.
    rig.SetDistance(3);
    fx.Frame();
    fx.Frame();
    EXPECT_TRUE(rig.enemyAnim.GetBool("isWalk"));
    EXPECT_FALSE(rig.enemyAnim.GetBool("isFight"));
}

TEST(FightCoreAnimation, InAMenuNeitherRobotsWalkingNorFightingChanges) {
    GameFixture fx;
    FightRig rig(fx);
    rig.control.isInMenu = true;
    fx.Frame();
    // Outside a menu, a standing player at distance 1 would make the enemy walk and both robots
    // fight, so any change here would show.
    rig.enemyAnim.SetBool("isWalk", false);
    rig.SetDistance(1);
    fx.Run(0.1);
    EXPECT_FALSE(rig.enemyAnim.GetBool("isWalk"));
    EXPECT_FALSE(rig.playerAnim.GetBool("isFight"));
    EXPECT_FALSE(rig.enemyAnim.GetBool("isFight"));

    rig.control.isInMenu = false;
    fx.Frame();
    EXPECT_TRUE(rig.enemyAnim.GetBool("isFight"));
}

// Calls each operation through a member pointer on one shared rig. The cases do not affect each
// other, because all four parameters are raised again before each call.
TEST(FightCoreAnimation, APunchStyleLeavesExactlyItsOwnParameterSet) {
    using Op = void (AnimationControl::*)();
    struct Case {
        const char* name;
        Op op;
        std::array<bool, 4> styles;
    };
    const Case cases[] = {
        {"FirstPunch", &AnimationControl::FirstPunch, {true, false, false, false}},
        {"SecondPunch", &AnimationControl::SecondPunch, {false, true, false, false}},
        {"ThirdPunch", &AnimationControl::ThirdPunch, {false, false, true, false}},
        {"FoursPunch", &AnimationControl::FoursPunch, {false, false, false, true}},
        {"AnimationDisable", &AnimationControl::AnimationDisable, {false, false, false, false}},
    };
    const char* names[] = {"isStyleOne", "isStyleTwo", "isStyleThree", "isStyleFour"};
    GameFixture fx;
    FightRig rig(fx);
    fx.Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* n : names) rig.playerAnim.SetBool(n, true);
        (rig.control.*c.op)();
        // With all four raised beforehand, each false proves that the operation cleared a
        // parameter, and the single true that it kept or set its own.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rig.playerAnim.GetBool(names[i]), c.styles[i]);
        EXPECT_FALSE(rig.enemyAnim.GetBool("isStyleOne")) << "the enemy's style is its own";
    }
    rig.playerAnim.SetBool("isFight", true);
    rig.control.FightDisable();
    EXPECT_FALSE(rig.playerAnim.GetBool("isFight"));
}

TEST(FightCoreAnimation, TheClassWideReferenceLastsAsLongAsTheComponent) {
    {
        GameFixture fx;
        FightRig rig(fx);
        fx.Frame();
        EXPECT_EQ(AnimationControl::singletone, &rig.control);
        // The first block removes the component from a running scene; the second lets the whole
        // scene end with the component still in it.
        fx.GetScene().Destroy(rig.control.Owner());
        fx.Frame();
        EXPECT_EQ(AnimationControl::singletone, nullptr);
    }
    {
        GameFixture fx;
        FightRig rig(fx);
        fx.Frame();
    }
    EXPECT_EQ(AnimationControl::singletone, nullptr) << "no stale reference after the scene";
}

TEST(FightCoreAnimation, AChainsawTurns600DegreesASecondAtAnyFrameRate) {
    for (double dt : {0.01, 0.02, 1.0 / 30, 0.05, 0.1}) {
        SCOPED_TRACE("frame " + std::to_string(dt));
        GameFixture fx;
        SceneObject& blade = fx.CreateObject("Blade");
        // The blade's own z angle of 30 becomes the start value of rotateAngle.
        blade.GetTransform().SetLocalEulerAngles({0, 0, 30});
        auto& saw = blade.AddComponent<ChainsawRotate>();
        // Rounded instead of cut off, because 0.5 / (1.0 / 30) may come out just under 15 and lose
        // a frame.
        const int frames = static_cast<int>(std::lround(0.5 / dt));
        for (int i = 0; i < frames; ++i) fx.GetScene().Frame(dt);
        // Half a second: 300 degrees on from the start angle, which the first frame showed.
        EXPECT_NEAR(saw.rotateAngle, std::fmod(30.0f + 300.0f, 360.0f), 1e-3f);
        // The blade shows the angle from before the latest step. At 0.1 s a frame, five frames
        // bring rotateAngle to 330 while the blade still stands at 330 - 60 = 270.
        const float shown = 30.0f + 300.0f - 600.0f * static_cast<float>(dt);
        EXPECT_LT(Quat::Angle(blade.GetTransform().LocalRotation(), Quat::Euler(shown, 90, -90)),
                  0.1f);
        // Four times as many frames add 2 seconds or 1200 degrees, more than three full turns, so
        // the angle has to wrap.
        for (int i = 0; i < frames * 4; ++i) fx.GetScene().Frame(dt);
        EXPECT_GE(saw.rotateAngle, 0.0f);
        EXPECT_LT(saw.rotateAngle, 360.0f) << "kept within one turn";
    }
}

TEST(FightCoreAnimation, AShineTurnsOneDegreeAFrame) {
    for (double dt : {0.01, 0.05}) {
        SCOPED_TRACE("frame " + std::to_string(dt));
        GameFixture fx;
        SceneObject& holder = fx.CreateObject("Holder");
        // A turned parent makes local and world angles differ, so the check below shows that the
        // shine turns in world angles.
        holder.GetTransform().SetRotation(Quat::Euler(0, 45, 0));
        SceneObject& shine = fx.CreateObject("Shine", &holder);
        shine.GetTransform().SetEulerAngles({20, 30, 40});
        shine.AddComponent<ShineRotate>();
        // 25 frames add 25 degrees to z, from 40 to 65, whether they last 0.25 s or 1.25 s in all.
        for (int i = 0; i < 25; ++i) fx.GetScene().Frame(dt);
        EXPECT_LT(Quat::Angle(shine.GetTransform().Rotation(), Quat::Euler(20, 30, 65)), 0.1f);
    }
}

}  // namespace
}  // namespace rb
