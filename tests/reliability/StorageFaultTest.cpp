// The store stops taking writes in the middle of a game: the game plays on, says so once on the
// error log, and the file on disk holds only whole values from before the fault. The faults
// come from the store's backend, from the file-size limit of a full disk, and from a file
// system under SQLite that turns read-only or full.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/Interstitial.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SqlitePrefsBackend.hpp"
#include "reliability/FaultyDisk.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

/// The real store, with a switch that makes every write fail as a full or broken disk would.
std::unique_ptr<PrefsBackend> FailingBackend(const fs::path& path, std::shared_ptr<bool> failing) {
    return std::make_unique<test::InterceptedBackend>(
        SqlitePrefsBackend::Open(path),
        [failing](std::string_view, const PrefValue&, const test::InterceptedBackend::Save& save) {
            return *failing ? PrefsStatus::Failure("disk I/O error") : save();
        });
}

/// Plays `seconds` of game, showing an interstitial every 6 s from 10 s on, so that ads close
/// and the game counts them in the store (key "rewarded") besides its own session counters.
void PlayWithAds(GameRuntime& game, double seconds) {
    const Clock& clock = game.GetScene().GetClock();
    const double end = clock.UnscaledTime() + seconds;
    double nextShow = 10;
    while (clock.UnscaledTime() < end - 1e-9) {
        if (clock.UnscaledTime() >= nextShow && Interstitial::singletone) {
            Interstitial::singletone->ShowInterstitial();
            nextShow += 6;
        }
        game.Frame(Clock::kFixedStep);
    }
}

std::vector<std::string> ErrorsNaming(const LogCapture& log, const std::string& what) {
    std::vector<std::string> found;
    for (const std::string& e : log.Texts(LogLevel::Error))
        if (e.find(what) != std::string::npos) found.push_back(e);
    return found;
}

TEST(StorageFault, WritesFailingMidGameAreLoggedOnceAndLeaveTheStoreWhole) {
    test::TempDir dir;
    const fs::path path = dir / "prefs.db";
    LogCapture log;
    std::unique_ptr<GameRuntime> game = test::StartGame(test::GameOptions(path));
    ASSERT_TRUE(game);
    auto failing = std::make_shared<bool>(false);
    game->GetPrefs().Close();  // one connection holds the store at a time
    game->GetPrefs() = Prefs(FailingBackend(path, failing));

    game->RunFor(2);
    ASSERT_EQ(game->GetPrefs().ReadInt("SessionCount"), 1);
    *failing = true;
    EXPECT_NO_THROW(PlayWithAds(*game, 24));

    // The game played on: every frame ran, ads closed and were counted for this session.
    EXPECT_NEAR(game->GetScene().GetClock().UnscaledTime(), 26, 0.05);
    EXPECT_GE(game->GetPrefs().ReadInt("rewarded"), 2);
    EXPECT_TRUE(game->GetPrefs().IsDegraded());
    EXPECT_EQ(ErrorsNaming(log, "cannot save").size(), 1u)
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    game.reset();

    // Nothing of the failed writes reached the file: it holds what was saved before the fault.
    EXPECT_EQ(test::IntegrityCheck(path), "ok");
    LogCapture reopenLog;
    Prefs reopened = Prefs::Open(path);
    EXPECT_TRUE(reopenLog.Lines().empty());
    EXPECT_EQ(reopened.ReadInt("SessionCount"), 1);
    EXPECT_EQ(reopened.ReadInt("total_playtime"), 1);
    EXPECT_FALSE(reopened.Has("rewarded"));
}

// The disk is broken from the first frame, so the session counters are held back; the first
// save that works again (an ad's close) stores them too.
TEST(StorageFault, AStoreThatWorksAgainGetsTheValuesHeldBack) {
    test::TempDir dir;
    const fs::path path = dir / "prefs.db";
    LogCapture log;
    std::unique_ptr<GameRuntime> game = test::StartGame(test::GameOptions(path));
    ASSERT_TRUE(game);
    auto failing = std::make_shared<bool>(true);
    game->GetPrefs().Close();  // one connection holds the store at a time
    game->GetPrefs() = Prefs(FailingBackend(path, failing));
    PlayWithAds(*game, 5);
    ASSERT_EQ(game->GetPrefs().ReadInt("SessionCount"), 1);
    *failing = false;
    PlayWithAds(*game, 10);  // an ad closes at about 13 s and is counted: that save works
    EXPECT_FALSE(game->GetPrefs().IsDegraded());
    ASSERT_GE(game->GetPrefs().ReadInt("rewarded"), 1);
    const std::vector<PrefEntry> seen = game->GetPrefs().Entries();
    game.reset();

    Prefs reopened = Prefs::Open(path);
    EXPECT_EQ(reopened.Entries(), seen);
    EXPECT_EQ(reopened.ReadInt("SessionCount"), 1);
    EXPECT_EQ(ErrorsNaming(log, "cannot save").size(), 1u);
}

// A real fault under SQLite: the files may not grow any more (as on a full disk), set by a
// file-size limit in a child process, which applies to root too.
TEST(StorageFault, AFullDiskMidGameKeepsTheGameRunningAndTheFileSound) {
    test::TempDir dir;
    const fs::path path = dir / "prefs.db";
    std::string seen = test::RunInChild([&] {
        LogCapture log;
        std::unique_ptr<GameRuntime> game = test::StartGame(test::GameOptions(path));
        if (!game) return std::string("no game");
        game->RunFor(2);
        std::error_code ec;
        fs::path wal = path;
        wal += "-wal";
        const auto limit = std::max(fs::file_size(path, ec), fs::file_size(wal, ec));
        signal(SIGXFSZ, SIG_IGN);
        rlimit small{static_cast<rlim_t>(limit), RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return std::string("no limit");
        std::string out;
        try {
            PlayWithAds(*game, 24);
        } catch (...) {
            out += "exception escaped\n";
        }
        out += "time=" + std::to_string(game->GetScene().GetClock().UnscaledTime()) +
               " rewarded=" + std::to_string(game->GetPrefs().ReadInt("rewarded")) +
               " degraded=" + std::to_string(game->GetPrefs().IsDegraded()) + "\n";
        game.reset();
        for (const std::string& e : log.Texts(LogLevel::Error)) out += "error: " + e + "\n";
        return out;
    });

    EXPECT_EQ(seen.find("exception"), std::string::npos) << seen;
    EXPECT_NE(seen.find("time=26.0"), std::string::npos) << seen;
    EXPECT_NE(seen.find("degraded=1"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("rewarded=0"), std::string::npos) << seen;
    std::size_t saveErrors = 0;
    for (std::size_t at = seen.find("cannot save"); at != std::string::npos;
         at = seen.find("cannot save", at + 1))
        ++saveErrors;
    EXPECT_EQ(saveErrors, 1u) << seen;
    EXPECT_EQ(seen.find("[child failed]"), std::string::npos) << seen;

    EXPECT_EQ(test::IntegrityCheck(path), "ok");
    LogCapture reopenLog;
    Prefs reopened = Prefs::Open(path);
    EXPECT_TRUE(reopenLog.Texts(LogLevel::Error).empty());
    EXPECT_EQ(reopened.ReadInt("SessionCount"), 1);
    EXPECT_FALSE(reopened.Has("rewarded"));
}

struct DiskFaultCase {
    const char* name;
    test::DiskFault fault;
};

class DiskFaultMidGame : public ::testing::TestWithParam<DiskFaultCase> {};

// The same below SQLite: the data directory's file system turns read-only, or fills up, while
// the game plays. The game's own store code meets the fault as it would on a phone.
TEST_P(DiskFaultMidGame, TheGamePlaysOnSaysSoOnceAndTheStoreHoldsWhatWasSavedBefore) {
    test::TempDir dir;
    const fs::path path = dir / "prefs.db";
    test::FaultyDisk disk;
    LogCapture log;
    std::unique_ptr<GameRuntime> game = test::StartGame(test::GameOptions(path));
    ASSERT_TRUE(game);
    game->RunFor(2);
    ASSERT_EQ(game->GetPrefs().ReadInt("SessionCount"), 1);
    const std::vector<PrefEntry> saved = game->GetPrefs().Entries();
    disk.fault = GetParam().fault;
    EXPECT_NO_THROW(PlayWithAds(*game, 24));

    EXPECT_NEAR(game->GetScene().GetClock().UnscaledTime(), 26, 0.05);
    EXPECT_GE(game->GetPrefs().ReadInt("rewarded"), 2) << "the ads were counted for the session";
    EXPECT_TRUE(game->GetPrefs().IsDegraded());
    EXPECT_GE(disk.refused, 1);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u)
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_EQ(ErrorsNaming(log, "cannot save").size(), 1u);
    game.reset();

    disk.fault = test::DiskFault::None;
    EXPECT_EQ(test::IntegrityCheck(path), "ok");
    LogCapture reopenLog;
    Prefs reopened = Prefs::Open(path);
    EXPECT_TRUE(reopenLog.Lines().empty());
    EXPECT_EQ(reopened.Entries(), saved);
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaultMidGame,
                         ::testing::Values(DiskFaultCase{"ReadOnly", test::DiskFault::ReadOnly},
                                           DiskFaultCase{"Full", test::DiskFault::Full}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb
