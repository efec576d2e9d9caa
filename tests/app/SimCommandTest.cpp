#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/services/EventLogReader.hpp"
#include "platform/storage/Prefs.hpp"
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
    // The first run must win its level so that the recorded one starts with progress stored:
    // seed 3's first fight is won (seed 4's is lost since the fight clips were retuned).
    test::TempDir dir;
    const std::string store = dir.File("prefs.db");
    CliRun first = RunCli("sim --levels 1 --seed 3 --store " + store);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string recording = dir.File("run.json");
    CliRun recorded = RunCli("sim --levels 1 --seed 3 --store " + store +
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
    // Numbers out of range, nesting and size: refused before anything runs.
    auto recording = [](const std::string& date, const std::string& seconds,
                        const std::string& input) {
        return "{\"ragbotsReplay\":2,\"scene\":\"\",\"assets\":\"fnv1a64:0\",\"seed\":1,"
               "\"levels\":0,\"seconds\":" +
               seconds + ",\"settings\":[],\"date\":" + date +
               ",\"frames\":5,\"store\":[],\"adCloses\":[],\"input\":" + input + "}";
    };
    const std::string events = "{\"events\":[]}";
    const Case numbers[] = {
        {"a frame of an hour",
         recording("0", "1", R"({"events":[{"frame":1,"type":"delta","seconds":3600}]})"),
         "/input/events/0/seconds: expected a number from 0 to 1"},
        {"a date past the year 9999", recording("67768036191676799", "1", events),
         "/date: expected a whole number from 0 to 253402300799"},
        {"endless seconds", recording("0", "1e300", events), "/seconds: expected a number"},
        {"input nested deep",
         recording("0", "1", std::string(100000, '[') + std::string(100000, ']')),
         "nested deeper than 16 levels"},
    };
    for (const Case& c : numbers) {
        CliRun run = RunCli("replay " + dir.Write("bad.json", c.text).string());
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.what << "\n" << run.out;
    }
    for (const char* command : {"replay /dev/zero", "sim --fresh --script /dev/zero"}) {
        CliRun run = RunCli(command);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_NE(run.out.find("/dev/zero: larger than 128 MiB"), std::string::npos)
            << command << "\n"
            << run.out;
    }
    CliRun store = RunCli("replay " + dir.Write("bad.json", cases[3].text).string());
    EXPECT_NE(store.out.find("/store/0"), std::string::npos) << store.out;
    EXPECT_NE(store.out.find("/adCloses/1"), std::string::npos) << store.out;
}

// Every number given on the command line is range-checked, "nan" and huge ones included.
TEST(SimCommand, NumbersOutOfRangeAreRefused) {
    for (const char* option : {"--seconds nan", "--seconds inf", "--seconds 1e19", "--seconds 0",
                               "--seconds -1", "--levels 2000000", "--levels -1"}) {
        CliRun run = RunCli(std::string("sim --fresh ") + option);
        EXPECT_NE(run.status, 0) << option << "\n" << run.out;
        EXPECT_NE(run.out.find(std::string(option).substr(0, std::string(option).find(' '))),
                  std::string::npos)
            << option << "\n"
            << run.out;
    }
}

// A recording plays back only on the scene and assets it was made on: on a changed scene it
// is refused, saying so, instead of showing another game.
TEST(SimCommand, AReplayOnOtherSceneFilesIsRefused) {
    test::TempDir dir;
    const std::string shipped = test::ReadFileBytes(RAGBOTS_ASSET_DIR "/scenes/main.json");
    const std::filesystem::path scene = dir.Write("scenes/main.json", shipped);
    const std::string recording = dir.File("run.json");
    CliRun recorded =
        RunCli("sim --fresh --seconds 1 --scene " + scene.string() + " --record " + recording);
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    EXPECT_EQ(RunCli("replay " + recording).status, 0);

    test::WriteFileBytes(scene, shipped + " ");
    CliRun changed = RunCli("replay " + recording);
    EXPECT_EQ(changed.status, 2) << changed.out;
    EXPECT_NE(changed.out.find("was recorded on other scene or asset files than these"),
              std::string::npos)
        << changed.out;
}

// Events are counted as they are sent: without --events no file is written anywhere (no
// temporary file another user could read or fill), and the table's "events" column still
// counts them.
TEST(SimCommand, EventsAreCountedWithoutATemporaryFile) {
    test::TempDir tmp;
    const char* old = std::getenv("TMPDIR");
    const std::string kept = old ? old : "";
    // A temporary folder that does not exist: a run that needed one would fail.
    setenv("TMPDIR", (tmp.Path() / "none").c_str(), 1);
    CliRun run = RunCli("sim --fresh --levels 2 --seed 3");
    if (old)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
    std::vector<long> column;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            column.push_back(std::stol(line.substr(line.find_last_of(' ') + 1)));
    ASSERT_EQ(column.size(), 2u) << run.out;
    EXPECT_GT(column[0], 0);
    EXPECT_GT(column[1], column[0]);
    const std::size_t sent = run.out.find("events sent: ");
    ASSERT_NE(sent, std::string::npos);
    EXPECT_GE(std::stol(run.out.substr(sent + 13)), column[1]);
}

// A victory at the largest level number is printed as the screen shows it: the level one past
// it, and the result the end screen gives.
TEST(SimCommand, TheTablePrintsALevelAtTheLargestNumberAsTheScreenShowsIt) {
    test::TempDir dir;
    const std::string store = dir.File("prefs.db");
    Prefs::Open(store).WriteInt("LevelNumber", 2147483647);
    CliRun run = RunCli("sim --levels 1 --seed 3 --store " + store);
    ASSERT_EQ(run.status, 0) << run.out;
    std::istringstream lines(run.out);
    std::string row;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("2147483648 ")) row = line;
    ASSERT_FALSE(row.empty()) << run.out;
    const bool victory = row.find(" Victory") != std::string::npos;
    EXPECT_TRUE(victory || row.find(" Failed") != std::string::npos) << row;
    EXPECT_NE(row.find(victory ? " win " : " lose "), std::string::npos) << row;
    EXPECT_NE(run.out.find("LevelNumber = 2147483647"), std::string::npos) << run.out;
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
