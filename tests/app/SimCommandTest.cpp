#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/services/EventLogReader.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

using test::CliRun;
using test::RunCli;

}  // namespace

TEST(SimCommand, RunsTheShippedSceneAndReportsEventsAndTheStore) {
    auto dir =
        std::filesystem::temp_directory_path() / ("ragbots-sim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string store = (dir / "prefs.db").string();
    std::string events = (dir / "events.jsonl").string();
    CliRun first = RunCli("sim --seconds 61 --store " + store + " --events " + events);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("SessionCount = 1"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("log: 0 information lines, 0 error lines"), std::string::npos)
        << first.out;

    EventLogContents log = EventLogReader::ReadFile(events);
    EXPECT_TRUE(log.errors.empty());
    ASSERT_FALSE(log.entries.empty());
    bool gameStart = false, minute = false;
    for (const EventLogEntry& e : log.entries) {
        if (e.name == "game_start") gameStart = true;
        if (e.name == "total_playtime") minute = true;
    }
    EXPECT_TRUE(gameStart);
    EXPECT_TRUE(minute);

    CliRun second = RunCli("sim --seconds 1 --store " + store);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_NE(second.out.find("SessionCount = 2"), std::string::npos) << second.out;
    std::filesystem::remove_all(dir);
}

TEST(SimCommand, ABadSceneOrSettingIsAClearErrorAndANonZeroExit) {
    CliRun badScene = RunCli("sim --fresh --scene /nonexistent/scene.json --seconds 1");
    EXPECT_EQ(badScene.status, 2);
    EXPECT_NE(badScene.out.find("/nonexistent/scene.json"), std::string::npos) << badScene.out;
    CliRun badSetting = RunCli("sim --fresh --seconds 1 --set ads.sdkKey=short");
    EXPECT_EQ(badSetting.status, 2);
    EXPECT_NE(badSetting.out.find("ads.sdkKey"), std::string::npos) << badSetting.out;
    EXPECT_EQ(badSetting.out.find("short"), std::string::npos) << "a secret is never echoed";
}

}  // namespace rb

namespace rb {

// The event log a bot run writes reads back as the game's story, in order.
TEST(SimCommand, ABotLevelWritesTheLevelStoryToTheEventLog) {
    auto dir =
        std::filesystem::temp_directory_path() / ("ragbots-sim-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string events = (dir / "events.jsonl").string();
    CliRun run = RunCli("sim --fresh --levels 1 --seed 3 --events " + events);
    ASSERT_EQ(run.status, 0) << run.out;

    EventLogContents log = EventLogReader::ReadFile(events);
    ASSERT_TRUE(log.errors.empty());
    std::vector<std::string> story;
    const EventLogEntry* start = nullptr;
    const EventLogEntry* end = nullptr;
    for (const EventLogEntry& e : log.entries) {
        if (e.service != EventLogEntry::kEventAnalytics) continue;
        story.push_back(e.name);
        if (e.name == "level_start") start = &e;
        if (e.name == "level_complete" || e.name == "fail") end = &e;
    }
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    auto at = [&](const std::string& name) {
        return std::find(story.begin(), story.end(), name) - story.begin();
    };
    EXPECT_LT(at("game_start"), at("level_start"));
    EXPECT_LT(at("level_start"), at(end->name));
    ASSERT_EQ(start->params.Entries().size(), 1u);
    EXPECT_EQ(start->params.Entries()[0].first, "level");
    ASSERT_EQ(end->params.Entries().size(), 2u);
    EXPECT_EQ(end->params.Entries()[0].first, "level");
    EXPECT_EQ(end->params.Entries()[1].first, "time_spent");
    std::filesystem::remove_all(dir);
}

}  // namespace rb

namespace rb {
namespace {

// The part of a run's report that a replay must give again: from the table to the store.
std::string Report(const std::string& out) {
    std::size_t from = out.find("\nloaded:");
    return from == std::string::npos ? "" : out.substr(from);
}

}  // namespace

// A recorded run played back gives the same rows and the same final store, bit for bit, also
// when it starts from a store with progress in it; the replay leaves that store alone.
TEST(SimCommand, AReplayReproducesItsRecordedRun) {
    test::TempDir dir;
    const std::string store = dir.File("prefs.db");
    CliRun first = RunCli("sim --levels 1 --seed 4 --store " + store);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string recording = dir.File("run.json");
    CliRun recorded = RunCli("sim --levels 1 --seed 4 --store " + store +
                             " --set testAdNetwork.displayFailureRate=0.5 --record " + recording);
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    ASSERT_NE(recorded.out.find("LevelNumber = "), std::string::npos) << recorded.out;
    const std::string storeBytes = test::ReadFileBytes(store);

    CliRun replayed = RunCli("replay " + recording);
    ASSERT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_NE(Report(recorded.out), "");
    EXPECT_EQ(Report(replayed.out), Report(recorded.out));
    EXPECT_EQ(test::ReadFileBytes(store), storeBytes);

    // A timed run without the bot, with scripted touches and a focus loss, replays too.
    const std::string script = dir.Write("taps.json", R"({"events": [
        {"frame": 30, "type": "down", "x": 75, "y": 729}, {"frame": 31, "type": "up", "x": 75, "y": 729},
        {"time": 1, "type": "focus", "value": false}, {"time": 2, "type": "focus", "value": true}]})")
                                   .string();
    CliRun timed = RunCli("sim --fresh --seconds 3 --script " + script + " --record " + recording);
    ASSERT_EQ(timed.status, 0) << timed.out;
    CliRun timedReplay = RunCli("replay " + recording);
    ASSERT_EQ(timedReplay.status, 0) << timedReplay.out;
    EXPECT_EQ(Report(timedReplay.out), Report(timed.out));
}

TEST(SimCommand, ABrokenRecordingIsAClearErrorAndANonZeroExit) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    } const cases[] = {
        {"not JSON", "{\"ragbotsReplay\": 1,", "not a JSON object"},
        {"missing keys", "{\"ragbotsReplay\": 1}", "/frames: is missing"},
        {"a secret setting",
         "{\"ragbotsReplay\":1,\"scene\":\"\",\"seed\":1,\"levels\":0,\"seconds\":1,"
         "\"settings\":[\"ads.sdkKey=x\"],\"date\":0,\"frames\":5,\"store\":[],"
         "\"adCloses\":[],\"input\":{\"events\":[]}}",
         "/settings/0"},
        {"a bad input event",
         "{\"ragbotsReplay\":1,\"scene\":\"\",\"seed\":1,\"levels\":0,\"seconds\":1,"
         "\"settings\":[],\"date\":0,\"frames\":5,\"store\":[[\"LevelNumber\",1.5]],"
         "\"adCloses\":[3,2],\"input\":{\"events\":[{\"frame\":1,\"type\":\"jump\"}]}}",
         "/input"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.Write("bad.json", c.text).string();
        CliRun run = RunCli("replay " + file);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.what << "\n" << run.out;
    }
    CliRun store = RunCli("replay " + dir.Write("bad.json", cases[3].text).string());
    EXPECT_NE(store.out.find("/store/0"), std::string::npos) << store.out;
    EXPECT_NE(store.out.find("/adCloses/1"), std::string::npos) << store.out;
}

// An input script can take the focus away: the game's clock stands still meanwhile (the
// script's times are real seconds).
TEST(SimCommand, AScriptedFocusLossStopsGameTime) {
    test::TempDir dir;
    const std::string script = dir.Write("focus.json", R"({"events": [
        {"time": 2, "type": "focus", "value": false},
        {"time": 7, "type": "focus", "value": true}]})")
                                   .string();
    CliRun run = RunCli("sim --fresh --seconds 12 --script " + script);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("ran: 600 frames, 350 physics steps, game time 7.00 s"),
              std::string::npos)
        << run.out;
}

}  // namespace rb
