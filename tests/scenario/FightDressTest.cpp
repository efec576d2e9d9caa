// What a player sees of the robots from one fight to the next on the shipped scene: every piece
// back on at each fight start, pieces breaking off at each won fight, the enemy punching only in
// close combat, the chainsaw blades turning, and the end screen's controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fight/AnimationControl.hpp"
#include "fight/RobotsDeath.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/input/Input.hpp"
#include "scenario/ShippedGame.hpp"

namespace rb {
namespace {

// Four fights of the scripted player: at each fight start every listed piece is on, and each won
// fight broke pieces off.
TEST(FightDress, EveryFightStartsWithEveryPieceAndEveryWinBreaksSome) {
    test::ShippedGame g;
    RobotsDeath* referee = g.GetScene().Find<RobotsDeath>();
    ASSERT_NE(referee, nullptr);
    int fights = 0, wins = 0;
    std::size_t broken = 0;
    Bot::Phase last = Bot::Phase::Other;
    int level = 0;
    for (int step = 0; step < 40000 && fights < 4; ++step) {
        g.Step();
        const Bot::Phase now = g.bot->Current();
        if (now == Bot::Phase::Fight && last != Bot::Phase::Fight) {
            level = g.GetPrefs().Has("LevelNumber") ? g.GetPrefs().ReadInt("LevelNumber") : 0;
            for (const char* piece : test::kBreakablePieces)
                EXPECT_TRUE(g.Object(piece).ActiveInHierarchy()) << piece << " at fight " << fights;
            broken = 0;
        }
        if (now == Bot::Phase::Fight) broken = std::max(broken, referee->partDeactivate.size());
        if (now == Bot::Phase::EndScreen && last == Bot::Phase::Fight) {
            ++fights;
            const int after =
                g.GetPrefs().Has("LevelNumber") ? g.GetPrefs().ReadInt("LevelNumber") : 0;
            if (after > level) {
                ++wins;
                EXPECT_GT(broken, 0u) << "won fight " << fights << " broke nothing";
            }
        }
        last = now;
    }
    EXPECT_EQ(fights, 4);
    EXPECT_GE(wins, 2);
}

bool Punching(const Animator& a) {
    return a.CurrentState().rfind("fight", 0) == 0;
}

// The enemy stands still while the player walks; out of reach it does not punch the air. Close
// by both robots punch; on the punch screen the player's robot punches in place.
TEST(FightDress, TheEnemyPunchesOnlyInCloseCombat) {
    test::ShippedGame g;
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 10));
    AnimationControl* control = g.GetScene().Find<AnimationControl>();
    ASSERT_NE(control, nullptr);
    Animator& enemy = *control->animEnemy.Get();
    Animator& player = *control->anim.Get();
    // The bot walks towards the enemy; the enemy stands until they meet.
    bool farPunch = false, closePunch = false;
    for (int i = 0; i < 400; ++i) {
        g.Step();
        if (!enemy.GetBool("isFight") && !enemy.GetBool("isWalk") && Punching(enemy))
            farPunch = true;
        if (enemy.GetBool("isFight") && Punching(enemy) && Punching(player)) closePunch = true;
    }
    EXPECT_FALSE(farPunch) << "the enemy punched out of reach";
    EXPECT_TRUE(closePunch) << "both robots punch in close combat";
}

TEST(FightDress, ThePlayerPunchesInPlaceOnThePunchScreen) {
    test::ShippedGame g;
    for (int i = 0; i < 10; ++i) g.game->Frame(Clock::kFixedStep);
    g.Object("PunchPanel").SetActive(true);
    for (int i = 0; i < 40; ++i) g.game->Frame(Clock::kFixedStep);
    AnimationControl* control = g.GetScene().Find<AnimationControl>();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(Punching(*control->anim.Get())) << control->anim.Get()->CurrentState();
}

// The blade on a fitted chainsaw turns from frame to frame.
TEST(FightDress, AChainsawBladeSpins) {
    test::ShippedGame g;
    SceneObject& blade = g.Object(
        "PlayerRobot/Body/Balance/Pelvis/Spine/UpperArm.R/LowerArm.R/Hand.R/ArmSlot.R/Jainsaw/"
        "BladeMount/Blade");
    g.Object("PlayerRobot/Body/Balance/Pelvis/Spine/UpperArm.R/LowerArm.R/Hand.R/ArmSlot.R/Jainsaw")
        .SetActive(true);
    g.game->Frame(Clock::kFixedStep);
    const Quat before = blade.GetTransform().LocalRotation();
    g.game->Frame(Clock::kFixedStep);
    const Quat after = blade.GetTransform().LocalRotation();
    EXPECT_LT(
        std::abs(before.w * after.w + before.x * after.x + before.y * after.y + before.z * after.z),
        0.9999f)
        << "12 degrees a frame at 50 frames a second";
}

// A knocked-out robot falls in a heap while the winner shows its victory pose (from the death to
// the end screen), unless something props it up, and stands again once the pose is over. Here
// the pose is struck while the enemy stands alone, before the robots meet.
TEST(FightDress, AKnockedOutRobotSlumps) {
    test::ShippedGame g;
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 10));
    g.game->GetInput().PointerUp(0, 0);
    AnimationControl* control = g.GetScene().Find<AnimationControl>();
    ASSERT_NE(control, nullptr);
    SceneObject& spine = g.Object("EnemyRobot/Body/Balance/Pelvis/Spine");
    auto run = [&](int frames) {
        float lowest = spine.GetTransform().Position().y;
        for (int i = 0; i < frames; ++i) {
            g.game->Frame(Clock::kFixedStep);
            lowest = std::min(lowest, spine.GetTransform().Position().y);
        }
        return lowest;
    };
    run(10);
    const float standing = spine.GetTransform().Position().y;
    control->anim.Get()->SetBool("isWin", true);
    const float lowest = run(100);
    EXPECT_LT(lowest, standing - 0.5f) << "standing at " << standing;
    control->anim.Get()->SetBool("isWin", false);
    run(150);
    EXPECT_GT(spine.GetTransform().Position().y, standing - 0.3f) << "up again";
}

// The fight is over at the knock-out: however the player still holds the stick, the winner does
// not walk on into the loser, so a robot knocked out in the clinch falls in a heap instead of
// standing pinned between the winner and whatever is behind it. Bot seed 3's first fight ends
// that way, the player pushing the enemy against a pillar of the location.
TEST(FightDress, AnEnemyKnockedOutInTheClinchFallsWhileThePlayerStillPushes) {
    test::ShippedGame g;
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 20));
    AnimationControl* control = g.GetScene().Find<AnimationControl>();
    ASSERT_NE(control, nullptr);
    const Animator& player = *control->anim.Get();
    const Transform& spine = g.Object("EnemyRobot/Body/Balance/Pelvis/Spine").GetTransform();
    const Transform& enemyPelvis = g.Object("EnemyRobot/Body/Balance/Pelvis").GetTransform();
    const Transform& playerPelvis = g.Object("PlayerRobot/Body/Balance/Pelvis").GetTransform();
    const double end = g.Time() + 90;
    while (!player.GetBool("isWin") && g.Time() < end) g.Step();
    ASSERT_TRUE(player.GetBool("isWin")) << "the first fight ended by " << end;
    ASSERT_TRUE(g.game->GetInput().PointerHeld()) << "the player pushes on at the knock-out";
    ASSERT_LT(std::abs(enemyPelvis.Position().z - playerPelvis.Position().z), 0.6f) << "clinch";
    const float standing = spine.Position().y;
    float lowest = standing;
    for (int i = 0; i < 50; ++i) {
        g.Step();
        lowest = std::min(lowest, spine.Position().y);
    }
    EXPECT_LT(lowest, standing - 0.7f) << "a second after the knock-out, from " << standing;
}

// A failure after a victory whose offer was taken shows only the next button: the no-thanks
// control of the earlier offer does not come back with it.
TEST(FightDress, AFailureAfterAnOfferShowsNoNoThanks) {
    test::ShippedGame g;
    for (int i = 0; i < 10; ++i) g.game->Frame(Clock::kFixedStep);
    SceneObject& screen = g.Object("VictoryScreen");
    SceneObject& get = g.Object("VictoryScreen/Get");
    // A victory offering an item, left by its ad before the no-thanks control came up.
    screen.SetActive(true);
    get.SetActive(true);
    g.game->Frame(Clock::kFixedStep);
    screen.SetActive(false);
    // The next result is a failure.
    RobotsDeath* referee = g.GetScene().Find<RobotsDeath>();
    ASSERT_NE(referee, nullptr);
    referee->ShowLoseEndScreen();
    for (int i = 0; i < 200; ++i) g.game->Frame(Clock::kFixedStep);
    EXPECT_TRUE(g.Object("VictoryScreen/Next").ActiveInHierarchy());
    for (SceneObject* o : g.GetScene().AllObjects()) {
        if (o->Name() != "NoThanks") continue;
        EXPECT_FALSE(o->ActiveInHierarchy()) << o->Path();
    }
}

}  // namespace
}  // namespace rb
