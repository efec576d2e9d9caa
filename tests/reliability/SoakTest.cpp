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

/// One start of the game on the soak's store, with its player.
struct Session {
    std::unique_ptr<GameRuntime> game;
    std::unique_ptr<Bot> bot;
    /// Shown only on a tower level, where the robots push instead of punching.
    const SceneObject* pushButton = nullptr;

    Session(const RuntimeOptions& options, std::uint64_t seed)
        : game(test::StartGame(options)),
          bot(game ? std::make_unique<Bot>(*game, seed) : nullptr),
          pushButton(game ? game->GetScene().FindObject("JoystickCanv/PushBtn") : nullptr) {}
    bool Ok() const { return game && pushButton; }
    Prefs& GetPrefs() { return game->GetPrefs(); }
    /// Where the robots' pelvises are, for the report of a level that does not end.
    std::string RobotHeights() {
        std::string out;
        for (const char* robot : {"PlayerRobot", "EnemyRobot"}) {
            const SceneObject* pelvis =
                game->GetScene().FindObject(std::string(robot) + "/Body/Balance/Pelvis");
            if (pelvis)
                out += std::string(out.empty() ? "" : ", ") + robot + " pelvis at height " +
                       std::to_string(pelvis->GetTransform().Position().y);
        }
        return out;
    }
};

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
    auto session = std::make_unique<Session>(options, 1);
    ASSERT_TRUE(session->Ok());

    // Objects, bodies and constraints come back to the same numbers at the end of every level;
    // colliders, Bullet's objects and delayed calls depend on the parts fitted, so each may
    // reach, and never pass, the most seen during the warm-up levels. A new start of the game
    // (below) takes its own first level and warm-up.
    test::SceneCounts first, most;
    int sessionStart = 0;  // levels played before the current start of the game
    double rssWarm = 0, rssMax = 0;
    int whole = 0, advanced = 0, towers = 0, towersWon = 0;
    // A level still going after the cap is counted as a stall and played on with the stick let
    // go, as a player would. One that still has no end two caps later is a level the player
    // cannot leave but by closing the game: the soak starts the game again on the same store,
    // as the player would, and counts the restart.
    int stalls = 0, stalledInARow = 0, restarts = 0, replayed = 0;
    std::int32_t before = 0;
    bool tower = false;
    while (whole < levels) {
        if (stalledInARow == 0) {
            before = session->GetPrefs().ReadInt("LevelNumber");
            tower = false;
        }
        const bool letGo = stalledInARow > 0;
        Session& s = *session;
        const test::LevelPlayed played = test::PlayLevel(*s.game, *s.bot, [&] {
            tower = tower || s.pushButton->ActiveInHierarchy();
            if (letGo && s.bot->Current() == Bot::Phase::Fight) s.game->GetInput().PointerUp(0, 0);
        });
        const std::int32_t after = s.GetPrefs().ReadInt("LevelNumber");
        if (!played.Whole()) {
            ++stalls;
            std::printf(
                "soak: level %d (stored level %d%s) still going after %.0f s of game "
                "(fight seen %d, end screen seen %d); %s\n",
                whole, before, tower ? ", a tower" : "", played.gameSeconds, played.fought,
                played.ended, s.RobotHeights().c_str());
            if (++stalledInARow < 3) continue;
            ++restarts;
            stalledInARow = 0;
            session.reset();
            session = std::make_unique<Session>(options, 1 + restarts);
            sessionStart = whole;
            ASSERT_TRUE(session->Ok());
            // The level may have been decided and saved without its end screen coming: then the
            // new start goes on with the next level, else it plays the same one again.
            const std::int32_t now = session->GetPrefs().ReadInt("LevelNumber");
            ASSERT_TRUE(now == before || now == before + 1) << before << " -> " << now;
            if (now == before) {
                ++replayed;
                continue;
            }
            ++whole;
            ++advanced;
            towers += tower;
            towersWon += tower;
            continue;
        }
        stalledInARow = 0;
        ++whole;
        ASSERT_TRUE(after == before || after == before + 1) << before << " -> " << after;
        advanced += after - before;
        towers += tower;
        towersWon += tower && after > before;

        const test::SceneCounts now = test::SceneCounts::Of(s.game->GetScene());
        const double rss = test::ProcessMemoryKiB("VmRSS");
        if (whole == sessionStart + 1) first = most = now;
        if (whole <= sessionStart + warmUp) {
            most = {std::max(most.objects, now.objects),
                    std::max(most.bodies, now.bodies),
                    std::max(most.colliders, now.colliders),
                    std::max(most.constraints, now.constraints),
                    std::max(most.engineObjects, now.engineObjects),
                    std::max(most.delayedCalls, now.delayedCalls),
                    std::max(most.routines, now.routines)};
            if (sessionStart == 0) rssWarm = rss;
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
    const test::SceneCounts last = test::SceneCounts::Of(session->game->GetScene());
    const std::vector<PrefEntry> seen = session->GetPrefs().Entries();
    EXPECT_FALSE(session->GetPrefs().IsDegraded());
    session.reset();
    Log::RemoveSink(sink);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);

    // Memory: reported; a leak of even a few KiB a level would show over a long run.
    const double growthKiB = rssMax - rssWarm;
    std::printf(
        "soak: %d levels (%d advanced, %d stalls, %d restarts), %s; resident %.1f MiB after %d "
        "warm-up levels, %.1f MiB at most after, growth %.0f KiB\n",
        whole, advanced, stalls, restarts, last.ToString().c_str(), rssWarm / 1024, warmUp,
        rssMax / 1024, growthKiB);
    RecordProperty("levels", whole);
    RecordProperty("stalls", stalls);
    RecordProperty("restarts", restarts);
    RecordProperty("rssGrowthKiB", static_cast<int>(growthKiB));

    // The store: sound, holding what the game saw, and the level it reached.
    EXPECT_EQ(test::IntegrityCheck(store), "ok");
    Prefs reopened = Prefs::Open(store);
    EXPECT_EQ(reopened.Entries(), seen);
    EXPECT_EQ(reopened.ReadInt("LevelNumber"), advanced);
    EXPECT_EQ(reopened.ReadInt("SessionCount"), 1 + restarts);

    // The event log: every line well formed, one start per level played, a completion for each won
    // fight (a tower level won by pushing is not a completed fight) and a failure for each lost
    // level.
    const EventLogContents events = EventLogReader::ReadFile(options.eventLogPath);
    EXPECT_TRUE(events.errors.empty()) << ::testing::PrintToString(events.errors);
    std::map<std::string, int> named;
    for (const EventLogEntry& e : events.entries)
        if (e.service == EventLogEntry::kEventAnalytics) ++named[e.name];
    if (restarts == 0) {
        EXPECT_EQ(named["level_start"], levels);
    } else {
        // A level with no end may start again without its end screen (a tower round that comes
        // back): at most one more start per restart.
        EXPECT_GE(named["level_start"], levels + replayed);
        EXPECT_LE(named["level_start"], levels + restarts);
    }
    EXPECT_EQ(named["level_complete"], advanced - towersWon);
    EXPECT_EQ(named["fail"], levels - advanced);
    std::printf(
        "soak: %d tower levels, %d won; events %d level_start, %d level_complete, %d fail\n",
        towers, towersWon, named["level_start"], named["level_complete"], named["fail"]);
}

}  // namespace
}  // namespace rb
