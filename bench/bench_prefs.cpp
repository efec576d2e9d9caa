// Cost of one preferences write as the game makes it: a durable SQLite write (WAL,
// synchronous=FULL, one transaction) in a temporary directory, next to the in-memory store for
// comparison, plus the read the game does before most writes.
//
// The SQLite figure is dominated by the fsync of the WAL and so depends on the disk under the
// temporary directory: set TMPDIR to measure another one.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"

namespace {

namespace fs = std::filesystem;

class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "ragbots-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

void BM_SqliteWriteInt(benchmark::State& state) {
    ScratchDir dir;
    rb::Prefs prefs = rb::Prefs::Open(dir.Path() / "prefs.db");
    if (prefs.IsDegraded()) state.SkipWithError("store could not be opened");
    std::int32_t value = 0;
    for (auto _ : state) prefs.WriteInt("LevelNumber", ++value);
    if (prefs.IsDegraded()) state.SkipWithError("a write failed");
}
BENCHMARK(BM_SqliteWriteInt)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MemoryWriteInt(benchmark::State& state) {
    rb::Prefs prefs = rb::Prefs::InMemory();
    std::int32_t value = 0;
    for (auto _ : state) prefs.WriteInt("LevelNumber", ++value);
}
BENCHMARK(BM_MemoryWriteInt);

void BM_SqliteReadInt(benchmark::State& state) {
    ScratchDir dir;
    rb::Prefs prefs = rb::Prefs::Open(dir.Path() / "prefs.db");
    prefs.WriteInt("LevelNumber", 12);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.ReadInt("LevelNumber"));
}
BENCHMARK(BM_SqliteReadInt);

// Opening runs the integrity check; measured on a store holding every key the game uses.
void BM_SqliteOpen(benchmark::State& state) {
    ScratchDir dir;
    const fs::path path = dir.Path() / "prefs.db";
    {
        rb::Prefs prefs = rb::Prefs::Open(path);
        for (const char* key : {"LevelNumber", "TempObject", "FillLevel", "Tutor", "RateUs", "GDPR",
                                "rewarded", "SessionCount", "total_playtime"}) {
            prefs.WriteInt(key, 3);
        }
        prefs.WriteString("RegDate", "2024-06-11 00:00:00");
        prefs.WriteString("Jainsaw", "true");
    }
    for (auto _ : state) benchmark::DoNotOptimize(rb::Prefs::Open(path).ReadInt("LevelNumber"));
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
