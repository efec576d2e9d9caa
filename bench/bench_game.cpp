// The whole game headless: the shipped main scene built by GameRuntime with its local services
// and an in-memory store, run for two minutes of game time at the fixed step. Reports how many
// game seconds run per wall-clock second, and the peak resident memory of the run (VmHWM, reset
// before the game is built where the kernel allows it, so the figure is the game's own peak).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameRuntime.hpp"

namespace {

constexpr double kGameSeconds = 120.0;

/// The process's peak resident set in KiB, from /proc/self/status (0 when unknown).
double PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    }
    return 0;
}

/// Lowers the peak resident figure to the current one ("5" to clear_refs, Linux 4.0 and later).
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_WholeLevelHeadless(benchmark::State& state) {
    double wallSeconds = 0;
    double gameSeconds = 0;
    double peakKiB = 0;
    for (auto _ : state) {
        ResetPeakResident();
        const auto start = std::chrono::steady_clock::now();
        rb::RuntimeOptions options;
        options.memoryStore = true;
        options.useEnvironment = false;
        std::string error;
        std::unique_ptr<rb::GameRuntime> game = rb::GameRuntime::Create(options, &error);
        if (!game) {
            state.SkipWithError(error.c_str());
            break;
        }
        game->RunFor(kGameSeconds);
        gameSeconds += game->GetScene().GetClock().UnscaledTime();
        game.reset();
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peakKiB = std::max(peakKiB, PeakResidentKiB());
    }
    state.counters["simSecondsPerWallSecond"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["peakResidentMiB"] = peakKiB / 1024;
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
