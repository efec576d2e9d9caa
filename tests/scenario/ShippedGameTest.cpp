// The shipped scene played headless by the scripted player, as a person meets the game.
#include <gtest/gtest.h>

#include <memory>

#include "assembly/RobotPartInfo.hpp"
#include "fight/RobotsDeath.hpp"
#include "flow/WinElements.hpp"
#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/ui/Text.hpp"

namespace rb {
namespace {

struct ShippedGame {
    LogCapture log;
    std::unique_ptr<GameRuntime> game;
    std::unique_ptr<Bot> bot;

    ShippedGame() {
        RuntimeOptions options;
        options.memoryStore = true;
        options.useEnvironment = false;
        std::string error;
        game = GameRuntime::Create(options, &error);
        if (!game) throw std::runtime_error(error);
        bot = std::make_unique<Bot>(*game, 3);
    }
    Scene& GetScene() { return game->GetScene(); }
    void Step() {
        bot->Step();
        game->Frame(Clock::kFixedStep);
    }
    /// Steps until the bot reaches phase or the game time runs out; true if it got there.
    bool PlayUntil(Bot::Phase phase, double seconds) {
        const double end = GetScene().GetClock().Time() + seconds;
        while (GetScene().GetClock().Time() < end) {
            Step();
            if (bot->Current() == phase) return true;
        }
        return false;
    }
};

TEST(ShippedGame, LoadsAndIdlesOnTheAssemblyScreenWithoutErrors) {
    ShippedGame g;
    for (int i = 0; i < 100; ++i) g.game->Frame(Clock::kFixedStep);
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty())
        << g.log.Texts(LogLevel::Error).front();
    SceneObject* screen = g.GetScene().FindObject("VictoryScreen");
    ASSERT_NE(screen, nullptr);
    WinElements* win = screen->GetComponent<WinElements>();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->started_) << "the end screen must have started before any death";
}

TEST(ShippedGame, AFightEndsInADeathAndTheEndScreenComesTwoSecondsLater) {
    ShippedGame g;
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 10)) << "the bot fits an arm and a leg";
    RobotsDeath* referee = g.GetScene().Find<RobotsDeath>();
    ASSERT_NE(referee, nullptr);
    SceneObject* screen = g.GetScene().FindObject("VictoryScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->ActiveSelf()) << "the play start hides the end screen";

    double deathAt = -1, screenAt = -1;
    int oldLevelSeen = -1;
    referee->OnEnemyDie.Subscribe([&] {
        oldLevelSeen = g.game->GetPrefs().ReadInt("LevelNumber");
    });
    const double end = g.GetScene().GetClock().Time() + 120;
    while (g.GetScene().GetClock().Time() < end && screenAt < 0) {
        g.Step();
        if (deathAt < 0 && !referee->isEnemyAlive) deathAt = g.GetScene().GetClock().Time();
        if (deathAt >= 0 && screen->ActiveSelf()) screenAt = g.GetScene().GetClock().Time();
    }
    ASSERT_GE(deathAt, 0) << "a robot dies";
    ASSERT_GE(screenAt, 0) << "the end screen appears";
    EXPECT_NEAR(screenAt - deathAt, 2.0, 0.05);
    // With a fresh store the scripted player wins its first fight.
    EXPECT_EQ(oldLevelSeen, 0) << "the victory's listeners read the level just won";
    EXPECT_EQ(g.game->GetPrefs().ReadInt("LevelNumber"), 1);
    Text* caption = screen->FindChild("Result")->GetComponent<Text>();
    EXPECT_EQ(caption->GetText(), "Victory");
    EXPECT_TRUE(referee->partDeactivate.empty()) << "loose pieces vanish with the end screen";
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty());
}

TEST(ShippedGame, ThreeLevelsInARowStripTheRobotAndDoNotAccumulateBodies) {
    ShippedGame g;
    std::size_t objects = 0, bodies = 0;
    int wins = 0;
    g.GetScene().Find<RobotsDeath>()->OnEnemyDie.Subscribe([&] { ++wins; });
    for (int level = 0; level < 3; ++level) {
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Assembly, 60)) << "level " << level;
        // Fitted parts are stripped when the assembly screen opens again.
        // The bot's first tap on the screen fits an arm at once, so the leg slots show the strip.
        std::vector<RobotPartInfo*> slots = g.GetScene().FindAllIncludingInactive<RobotPartInfo>();
        ASSERT_EQ(slots.size(), 4u);
        for (RobotPartInfo* slot : slots) {
            if (slot->Owner().Name().rfind("LegSlot", 0) != 0) continue;
            for (SceneObject* variant : slot->GetTransform().Children()) {
                EXPECT_FALSE(variant->ActiveSelf())
                    << "level " << level << ": " << variant->Path() << " still fitted";
            }
        }
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 20)) << "level " << level;
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 120)) << "level " << level;
        if (level == 0) {
            objects = g.GetScene().ObjectCount();
            bodies = g.GetScene().System<PhysicsWorld>().BodyCount();
        }
    }
    EXPECT_GE(wins, 1);
    EXPECT_EQ(g.game->GetPrefs().ReadInt("LevelNumber"), wins) << "each victory advances once";
    // Loose pieces are destroyed at each end screen: nothing piles up from fight to fight.
    EXPECT_LE(g.GetScene().ObjectCount(), objects + 50);
    EXPECT_LE(g.GetScene().System<PhysicsWorld>().BodyCount(), bodies + 10);
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace rb
