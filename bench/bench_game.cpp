// The whole game headless, as the scripted player plays it: the shipped main scene built by
// GameRuntime with its local services and a store file, levels played by the bot one fixed-step
// frame at a time.
//   BM_WholeLevelHeadless     one level per iteration (the same ten levels in every
//                             repetition: same seed, fresh store); game seconds per wall second.
//   BM_FiftyLevelsPeakMemory  fifty levels in one go; the peak resident memory of the run
//                             (VmHWM, lowered to the current figure before the game is built).
//   BM_StartToFirstStep       the game's start as the web page does it: settings, an in-memory
//                             store, the shipped scene loaded and awakened (sounds later), and
//                             the first fixed step the first frame shows.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "game/GameRuntime.hpp"
#include "reliability/BotPlay.hpp"
#include "support/TempDir.hpp"

namespace {

/// The shipped game on a fresh store file in a folder of its own, and the bot that plays it.
struct BotGame {
    rb::test::TempDir dir;
    std::unique_ptr<rb::GameRuntime> game;
    std::unique_ptr<rb::Bot> bot;

    explicit BotGame(benchmark::State& state) {
        rb::RuntimeOptions options;
        options.store = dir / "prefs.db";
        options.useEnvironment = false;
        std::string error;
        game = rb::GameRuntime::Create(options, &error);
        if (!game) {
            state.SkipWithError(error.c_str());
            return;
        }
        bot = std::make_unique<rb::Bot>(*game, 1);
    }
};

using WallClock = std::chrono::steady_clock;

double SecondsSince(WallClock::time_point start) {
    return std::chrono::duration<double>(WallClock::now() - start).count();
}

void BM_WholeLevelHeadless(benchmark::State& state) {
    BotGame g(state);
    if (!g.game) return;
    double gameSeconds = 0, wallSeconds = 0;
    int unfinished = 0;
    for (auto _ : state) {
        const auto start = WallClock::now();
        const rb::test::LevelPlayed level = rb::test::PlayLevel(*g.game, *g.bot);
        wallSeconds += SecondsSince(start);
        gameSeconds += level.gameSeconds;
        unfinished += !level.Whole();
    }
    state.counters["simSecondsPerWallSecond"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["gameSecondsPerLevel"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["unfinished"] = unfinished;
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_FiftyLevelsPeakMemory(benchmark::State& state) {
    double peakKiB = 0, gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        rb::test::ResetPeakResident();
        const auto start = WallClock::now();
        BotGame g(state);
        if (!g.game) return;
        for (int level = 0; level < 50; ++level)
            gameSeconds += rb::test::PlayLevel(*g.game, *g.bot).gameSeconds;
        peakKiB = rb::test::ProcessMemoryKiB("VmHWM");
        wallSeconds += SecondsSince(start);
    }
    state.counters["peakResidentMiB"] = peakKiB / 1024;
    state.counters["simSecondsPerWallSecond"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
// Each repetition is fifty levels (about twenty seconds), so three are enough.
BENCHMARK(BM_FiftyLevelsPeakMemory)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

void BM_StartToFirstStep(benchmark::State& state) {
    rb::RuntimeOptions options;
    options.memoryStore = true;
    options.useEnvironment = false;
    options.soundsLater = true;
    for (auto _ : state) {
        std::string error;
        std::unique_ptr<rb::GameRuntime> game = rb::GameRuntime::Create(options, &error);
        if (!game) {
            state.SkipWithError(error.c_str());
            return;
        }
        game->Frame(rb::Clock::kFixedStep);
        benchmark::DoNotOptimize(game.get());
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstStep)->Unit(benchmark::kMillisecond);

}  // namespace
