// Where the game puts the robots: at every fight's start both stand whole, five units apart, and
// stay put until something drives them, however the level before left them.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Bot.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/storage/Prefs.hpp"
#include "scenario/ShippedGame.hpp"

namespace rb {
namespace {

constexpr const char* kPlayer = "PlayerRobot/Body/Balance";
constexpr const char* kEnemy = "EnemyRobot/Body/Balance";

// How far a robot's pelvis stands from the balance body it hangs from.
float Apart(test::ShippedGame& g, const std::string& balance) {
    return Vec3::Distance(g.Object(balance).GetTransform().Position(),
                          g.Object(balance + "/Pelvis").GetTransform().Position());
}

// The fights from level 4 on, played by the scripted player until it has started the tower level
// (level 5) once: the fourth level begins after the robots' first placement at load, the later
// ones after a fought level left them anywhere. At each start nobody touches the screen for
// 0.4 s: the enemy walks in, the player's robot stands.
TEST(RobotPlacement, EveryFightStartsWithBothRobotsWholeFiveUnitsApart) {
    test::ShippedGame g;
    g.GetPrefs().WriteInt("LevelNumber", 3);
    SceneObject& assembly = g.Object("AssemblyScreen/AssemblyCanvas");
    assembly.SetActive(false);
    assembly.SetActive(true);
    bool tower = false;
    for (int fight = 0; fight < 5 && !tower; ++fight) {
        SCOPED_TRACE("fight " + std::to_string(fight + 1));
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 20));
        tower = g.Object("JoystickCanv/PushBtn").ActiveInHierarchy();
        SCOPED_TRACE(tower ? "tower level" : "ordinary level");
        const Vec3 player = g.Object(std::string(kPlayer) + "/Pelvis").GetTransform().Position();
        const Vec3 enemy = g.Object(std::string(kEnemy) + "/Pelvis").GetTransform().Position();
        // The fight is seen a frame after the play start: the enemy is a step into its walk.
        EXPECT_NEAR(player.z - enemy.z, 5.0f, 0.3f) << "the player stands 5 units from the enemy";
        g.game->GetInput().PointerUp(0, 0);
        float worst = 0, moved = 0, rose = 0;
        for (int i = 0; i < 20; ++i) {
            g.game->Frame(Clock::kFixedStep);
            worst = std::max({worst, Apart(g, kPlayer), Apart(g, kEnemy)});
            const Vec3 now = g.Object(std::string(kPlayer) + "/Pelvis").GetTransform().Position();
            moved = std::max(moved, std::fabs(now.z - player.z));
            rose = std::max(rose, std::fabs(now.y - player.y));
        }
        EXPECT_LT(worst, 0.1f) << "a pelvis torn from its balance body";
        // Standing, the ragdoll only settles on its feet.
        EXPECT_LT(moved, 0.4f) << "the player's robot was yanked along the line";
        EXPECT_LT(rose, 0.2f) << "the player's robot was yanked up or down";
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Assembly, 120)) << "the level ends";
    }
    EXPECT_TRUE(tower) << "the tower level was reached";
}

}  // namespace
}  // namespace rb
