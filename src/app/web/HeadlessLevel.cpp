// A headless run for the command line (the node-targeted build): the scripted player plays
// levels on a store in memory with the same fixed steps as `ragbots sim`, and each level prints
// its result, its game time and the wall time the simulation took.
//   node ragbots_headless.js [LEVELS] [SEED]
// It is plain C++, so scripts/web-measure also builds it natively to compare the two.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "platform/core/Log.hpp"
#include "rules/StoreKeys.hpp"

namespace {

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 1;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const double loadStart = NowMs();
    rb::RuntimeOptions ro;
    ro.memoryStore = true;
    ro.seed = seed;
    ro.useEnvironment = false;
    std::string error;
    std::unique_ptr<rb::GameRuntime> game = rb::GameRuntime::Create(ro, &error);
    if (!game) {
        std::fprintf(stderr, "ragbots headless: cannot start\n%s\n", error.c_str());
        return 2;
    }
    rb::Scene& scene = game->GetScene();
    rb::Prefs& prefs = game->GetPrefs();
    std::printf("loaded in %.0f ms\n", NowMs() - loadStart);
    rb::Bot bot(*game, seed);
    game->Frame(rb::Clock::kFixedStep);
    constexpr double kLevelCap = 300.0;
    long allSteps = 0;
    double allWallMs = 0;
    for (int played = 0; played < levels; ++played) {
        const int level = prefs.ReadInt(rb::StoreKeys::kLevelNumber);
        const double start = scene.GetClock().Time();
        const double wallStart = NowMs();
        bool fought = false;
        long steps = 0;
        while (scene.GetClock().Time() - start < kLevelCap) {
            bot.Step();
            game->Frame(rb::Clock::kFixedStep);
            ++steps;
            if (bot.Current() == rb::Bot::Phase::Fight) fought = true;
            if (fought && bot.Current() == rb::Bot::Phase::EndScreen) break;
        }
        const double wallMs = NowMs() - wallStart;
        allSteps += steps;
        allWallMs += wallMs;
        const bool won = prefs.ReadInt(rb::StoreKeys::kLevelNumber) > level;
        std::printf("level %d %s: %.1f s of game time in %ld steps, %.0f ms wall, %.3f ms/step\n",
                    level,
                    !fought ? "nofight"
                    : won   ? "win"
                            : "lose",
                    scene.GetClock().Time() - start, steps, wallMs,
                    steps ? wallMs / static_cast<double>(steps) : 0.0);
        for (int i = 0; i < 400 && bot.Current() != rb::Bot::Phase::Assembly; ++i) {
            bot.Step();
            game->Frame(rb::Clock::kFixedStep);
        }
    }
    std::printf("all %d levels: %ld steps, %.0f ms wall, %.4f ms/step\n", levels, allSteps,
                allWallMs, allSteps ? allWallMs / static_cast<double>(allSteps) : 0.0);
    return rb::Log::ErrorCount() > 0 ? 1 : 0;
}
