#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "PlayWindow.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

std::vector<std::string> EventLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The scripted player in the window and headless, with the same seed, store and step, plays
// the same first fight: every event up to the level's result matches, to the frame. (A fight
// is chaotic: the bot acting one frame earlier in the window ended it 18 s sooner.)
TEST(PlayBotTest, TheWindowAndTheHeadlessRunPlayTheSameFight) {
    if (std::string missing = test::PlayWindowMissing(); !missing.empty()) GTEST_SKIP() << missing;
    test::TempDir dir;
    const std::string simEvents = dir.File("sim.jsonl"), playEvents = dir.File("play.jsonl");
    const std::string log = dir.File("run.log");
    ASSERT_TRUE(test::Succeeds(std::string(RAGBOTS_CLI) + " sim --fresh --seed 11 --levels 1" +
                               " --store " + dir.File("sim.db") + " --events " + simEvents + " >" +
                               log + " 2>&1"));
    const std::vector<std::string> sim = EventLines(simEvents);
    std::size_t end = 0;
    double endTime = 0;
    for (; end < sim.size(); ++end)
        if (sim[end].find("\"level_complete\"") != std::string::npos ||
            sim[end].find("\"level_fail") != std::string::npos) {
            endTime = std::stod(sim[end].substr(sim[end].find(':') + 1));
            break;
        }
    ASSERT_LT(end, sim.size()) << "the headless fight has no result";

    // One picture just after the result: only that frame is drawn, the run ends with it.
    ASSERT_TRUE(test::Succeeds(test::PlayUnderXvfb() + " --bot --fresh --seed 11 --step 0.02" +
                               " --store " + dir.File("play.db") + " --events " + playEvents +
                               " --shot-at " + std::to_string(endTime + 0.1) + ":" +
                               dir.File("end.png") + " >" + log + " 2>&1"))
        << test::ReadFileBytes(log);
    const std::vector<std::string> play = EventLines(playEvents);
    ASSERT_GT(play.size(), end);
    for (std::size_t i = 0; i <= end; ++i) EXPECT_EQ(play[i], sim[i]) << "event " << i;
}

}  // namespace
}  // namespace rb
