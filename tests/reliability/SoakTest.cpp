// Level after level by the scripted player on one store: nothing piles up in the scene or the
// physics world, memory stays flat after the first levels, and the event log and the store stay
// sound and agree with each other. RAGBOTS_SOAK_LEVELS sets how many levels (default 4, the
// form CI runs); scripts/soak runs 1000 in a release build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/EventLogReader.hpp"
#include "reliability/BotPlay.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

TEST(Soak, LevelAfterLevelNothingPilesUpAndTheLogAndStoreStaySound) {
    const int levels = test::EnvCount("RAGBOTS_SOAK_LEVELS", 4);
    // Counts and memory settle during the first levels (caches, the first tower level at 5).
    const int warmUp = std::max(2, std::min(10, levels / 2));
    test::TempDir dir;
    const fs::path store = dir / "prefs.db";
    RuntimeOptions options = test::GameOptions(store);
    options.eventLogPath = dir.File("events.jsonl");
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](const LogLine& line) {
        if (line.level == LogLevel::Error && errors.size() < 20) errors.push_back(line.text);
    });
    std::unique_ptr<GameRuntime> game = test::StartGame(options);
    ASSERT_TRUE(game);
    Bot bot(*game, 1);
    Prefs& prefs = game->GetPrefs();
    // Shown only on a tower level, where the robots push instead of punching.
    const SceneObject* pushButton = game->GetScene().FindObject("JoystickCanv/PushBtn");
    ASSERT_NE(pushButton, nullptr);

    // Objects, bodies and constraints come back to the same numbers at the end of every level;
    // colliders, Bullet's objects and delayed calls depend on the parts fitted, so each may
    // reach, and never pass, the most seen during the warm-up levels.
    test::SceneCounts first, most;
    double rssWarm = 0, rssMax = 0;
    int whole = 0, advanced = 0, towers = 0, towersWon = 0;
    // A tower level is a pushing match with no clock, and the bot never lets go of the stick
    // there: now and then the two pushes balance for good. A level still going after the cap is
    // counted as a stall and played on with the stick let go, as a player would (the enemy then
    // wins the push); one that still has no end after two more caps is a fault.
    int stalls = 0, stalledInARow = 0;
    std::int32_t before = 0;
    bool tower = false;
    while (whole < levels) {
        if (stalledInARow == 0) {
            before = prefs.ReadInt("LevelNumber");
            tower = false;
        }
        const bool letGo = stalledInARow > 0;
        const test::LevelPlayed played = test::PlayLevel(*game, bot, [&] {
            tower = tower || (pushButton && pushButton->ActiveInHierarchy());
            if (letGo && bot.Current() == Bot::Phase::Fight) game->GetInput().PointerUp(0, 0);
        });
        const std::int32_t after = prefs.ReadInt("LevelNumber");
        if (!played.Whole()) {
            ++stalls;
            std::printf("soak: level %d (stored level %d%s) still going after %.0f s of game\n",
                        whole, before, tower ? ", a tower" : "", played.gameSeconds);
            if (std::getenv("RAGBOTS_SOAK_TRACE")) {
                Scene& scene = game->GetScene();
                std::printf("  time %.2f unscaled %.2f scale %.2f phase %d\n",
                            scene.GetClock().Time(), scene.GetClock().UnscaledTime(),
                            scene.GetClock().TimeScale(), static_cast<int>(bot.Current()));
                for (const char* path : {"PlayerRobot/Body/Balance/Pelvis",
                                         "EnemyRobot/Body/Balance/Pelvis"}) {
                    if (SceneObject* o = scene.FindObject(path)) {
                        const Vec3 p = o->GetTransform().Position();
                        std::printf("  %s at %.2f %.2f %.2f active %d\n", path, p.x, p.y, p.z,
                                    o->ActiveInHierarchy());
                    }
                }
                for (SceneObject* o : scene.AllObjects())
                    if (o->ActiveInHierarchy() && o->GetTransform().Parent() == nullptr)
                        std::printf("  root shown: %s\n", o->Name().c_str());
                std::fflush(stdout);
            }
            ASSERT_LT(++stalledInARow, 3) << "level " << whole << " never ends: fought "
                                          << played.fought << ", ended " << played.ended;
            continue;
        }
        stalledInARow = 0;
        ++whole;
        ASSERT_TRUE(after == before || after == before + 1) << before << " -> " << after;
        advanced += after - before;
        towers += tower;
        towersWon += tower && after > before;

        const test::SceneCounts now = test::SceneCounts::Of(game->GetScene());
        const double rss = test::ProcessMemoryKiB("VmRSS");
        if (whole == 1) first = now;
        if (whole <= warmUp) {
            most = {std::max(most.objects, now.objects),
                    std::max(most.bodies, now.bodies),
                    std::max(most.colliders, now.colliders),
                    std::max(most.constraints, now.constraints),
                    std::max(most.engineObjects, now.engineObjects),
                    std::max(most.delayedCalls, now.delayedCalls),
                    std::max(most.routines, now.routines)};
            rssWarm = rss;
        }
        const std::string where = "level " + std::to_string(whole) + ": " + now.ToString();
        ASSERT_EQ(now.objects, first.objects) << where;
        ASSERT_EQ(now.bodies, first.bodies) << where;
        ASSERT_EQ(now.constraints, first.constraints) << where;
        ASSERT_EQ(now.routines, first.routines) << where;
        ASSERT_LE(now.colliders, most.colliders) << where;
        ASSERT_LE(now.engineObjects, most.engineObjects) << where;
        ASSERT_LE(now.delayedCalls, most.delayedCalls) << where;
        rssMax = std::max(rssMax, rss);
        if (std::getenv("RAGBOTS_SOAK_TRACE"))
            std::printf("level %d (stored %d%s, %.1f s): %s, rss %.0f KiB\n", whole, before,
                        tower ? ", tower" : "", played.gameSeconds, now.ToString().c_str(), rss);
    }
    const test::SceneCounts last = test::SceneCounts::Of(game->GetScene());
    const std::vector<PrefEntry> seen = prefs.Entries();
    EXPECT_FALSE(prefs.IsDegraded());
    game.reset();
    Log::RemoveSink(sink);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);

    // Memory: reported; a leak of even a few KiB a level would show over a long run.
    const double growthKiB = rssMax - rssWarm;
    std::printf(
        "soak: %d levels (%d advanced, %d stalls), %s; resident %.1f MiB after %d warm-up levels, "
        "%.1f MiB at most after, growth %.0f KiB\n",
        whole, advanced, stalls, last.ToString().c_str(), rssWarm / 1024, warmUp, rssMax / 1024,
        growthKiB);
    RecordProperty("levels", whole);
    RecordProperty("stalls", stalls);
    RecordProperty("rssGrowthKiB", static_cast<int>(growthKiB));

    // The store: sound, holding what the game saw, and the level it reached.
    EXPECT_EQ(test::IntegrityCheck(store), "ok");
    Prefs reopened = Prefs::Open(store);
    EXPECT_EQ(reopened.Entries(), seen);
    EXPECT_EQ(reopened.ReadInt("LevelNumber"), advanced);

    // The event log: every line well formed, one start per level, a completion for each won
    // fight (a tower level won by pushing is not a completed fight) and a failure for each lost
    // level.
    const EventLogContents events = EventLogReader::ReadFile(options.eventLogPath);
    EXPECT_TRUE(events.errors.empty()) << ::testing::PrintToString(events.errors);
    std::map<std::string, int> named;
    for (const EventLogEntry& e : events.entries)
        if (e.service == EventLogEntry::kEventAnalytics) ++named[e.name];
    EXPECT_EQ(named["level_start"], levels);
    EXPECT_EQ(named["level_complete"], advanced - towersWon);
    EXPECT_EQ(named["fail"], levels - advanced);
    std::printf(
        "soak: %d tower levels, %d won; events %d level_start, %d level_complete, %d fail\n",
        towers, towersWon, named["level_start"], named["level_complete"], named["fail"]);
}

}  // namespace
}  // namespace rb
