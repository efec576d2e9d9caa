#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/services/EventLogReader.hpp"

namespace rb {
namespace {

struct CliRun {
    int status = -1;
    std::string out;
};

CliRun RunCli(const std::string& args) {
    CliRun r;
    std::string cmd = std::string(RAGBOTS_CLI) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

TEST(SimCommand, RunsTheShippedSceneAndReportsEventsAndTheStore) {
    auto dir = std::filesystem::temp_directory_path() / ("ragbots-sim-" + std::to_string(::getpid()));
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
    auto dir = std::filesystem::temp_directory_path() / ("ragbots-sim-log-" + std::to_string(::getpid()));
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
