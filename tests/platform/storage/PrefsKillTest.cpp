#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SqlitePrefsBackend.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;
using test::IntegrityCheck;

std::string KeyOf(int index) {
    return std::string("k").append(std::to_string(index));
}

// Even keys hold integers, odd keys strings, so both kinds of write are interrupted.
PrefValue ValueOf(int index) {
    return index % 2 == 0 ? PrefValue::Int(index * 7 + 3)
                          : PrefValue::String("value " + std::to_string(index));
}

// The child: opens its own store and writes keys from first on, telling the parent each index
// once its write has returned, until it is killed.
[[noreturn]] void WriteUntilKilled(const fs::path& path, int first, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    Prefs prefs = Prefs::Open(path);
    const std::int32_t opened = -1;
    if (write(reportFd, &opened, sizeof opened) != sizeof opened) _exit(1);
    for (std::int32_t i = first; i < first + 1'000'000; ++i) {
        PrefValue value = ValueOf(i);
        if (value.IsInt()) {
            prefs.WriteInt(KeyOf(i), value.AsInt());
        } else {
            prefs.WriteString(KeyOf(i), value.AsString());
        }
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
}

void SleepMicros(int micros) {
    timespec delay{0, micros * 1000L};
    while (nanosleep(&delay, &delay) != 0) {
    }
}

// A process killed at any moment leaves a sound store: every write it saw return is there,
// and the write it was doing is there in full or not at all. The same file is reused, so
// later rounds interrupt a bigger store and recover a WAL left by the previous kill.
TEST(PrefsKill, EveryReturnedWriteSurvivesAKillAndNoWriteIsHalfDone) {
    test::TempDir dir;
    const fs::path path = dir / "prefs.db";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killDelayMicros(500, 6000);
    int nextKey = 0;

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(path, nextKey, fds[1]);
        }
        close(fds[1]);
        // Odd rounds wait for the store to be open, so the kill lands among the writes; even
        // rounds count from the fork and may also interrupt opening.
        std::int32_t index = 0;
        if (round % 2 == 1) {
            ASSERT_EQ(read(fds[0], &index, sizeof index), sizeof index);
        }
        SleepMicros(killDelayMicros(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        int lastReported = nextKey - 1;
        while (read(fds[0], &index, sizeof index) == sizeof index) {
            if (index >= 0) {
                ASSERT_EQ(index, lastReported + 1);
                lastReported = index;
            }
        }
        close(fds[0]);

        // A kill before the child created the file leaves nothing to check yet.
        if (fs::exists(path) || lastReported >= 0) {
            ASSERT_EQ(IntegrityCheck(path), "ok");
        }
        LogCapture capture;
        Prefs prefs = Prefs::Open(path);
        ASSERT_TRUE(capture.Lines().empty());
        ASSERT_FALSE(prefs.IsDegraded());
        for (int i = 0; i <= lastReported; ++i) {
            ASSERT_TRUE(prefs.Has(KeyOf(i))) << KeyOf(i);
            ASSERT_EQ(ValueOf(i).AsString(), prefs.ReadString(KeyOf(i))) << KeyOf(i);
        }
        const int inFlight = lastReported + 1;
        if (prefs.Has(KeyOf(inFlight))) {
            ASSERT_EQ(ValueOf(inFlight).AsString(), prefs.ReadString(KeyOf(inFlight)));
            nextKey = inFlight + 1;
        } else {
            nextKey = inFlight;
        }
        ASSERT_EQ(prefs.Entries().size(), static_cast<std::size_t>(nextKey));
    }
    RecordProperty("keys_written", nextKey);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// LevelNumber as SQLite itself reads it from a store (-1: none, -2: not a sound store).
int StoredLevel(const fs::path& path) {
    if (test::IntegrityCheck(path) != "ok") return -2;
    sqlite3* db = nullptr;
    int level = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'LevelNumber'", -1, &stmt,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            level = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return level;
}

// Setting a store aside (a fresh start, a damaged store) is killed after each of its steps in
// turn, with the latest writes still in the WAL: at every moment the progress is whole in one
// place, the store where it was or a complete copy beside it, never in a store that lost the
// WAL's writes; and the next start finds a sound store.
TEST(PrefsKill, AKillBetweenTheStepsOfSettingAStoreAsideLosesNothing) {
    for (int killAfter = 1;; ++killAfter) {
        SCOPED_TRACE("killed after step " + std::to_string(killAfter));
        test::TempDir dir;
        const fs::path path = dir / "prefs.db";
        Prefs::Open(path).WriteInt("LevelNumber", 3);
        {
            // Writes that stay in the WAL, as a killed game leaves them.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 9 WHERE key = 'LevelNumber'",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        }
        ASSERT_TRUE(fs::exists(fs::path(path.native() + "-wal")));

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int steps = 0;
            fs::path aside;
            std::string error;
            SqlitePrefsBackend::SetAside(path, "replaced", aside, error, [&] {
                if (++steps == killAfter) raise(SIGKILL);
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool finished = WIFEXITED(status);

        // The store where it was holds 9 or is gone; a copy beside it holds 9 or is not there.
        std::vector<int> copies;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".replaced-") != std::string::npos && !name.ends_with("-wal") &&
                !name.ends_with("-journal") && !name.ends_with(".partial"))
                copies.push_back(StoredLevel(entry.path()));
        }
        const int here = fs::exists(path) ? StoredLevel(path) : -1;
        for (int level : copies) EXPECT_EQ(level, 9);
        EXPECT_TRUE(here == 9 || (here == -1 && copies.size() == 1u))
            << "the store here reads " << here << ", " << copies.size() << " copies beside";

        // The next start finds the progress, or a new store with the progress kept beside.
        LogCapture capture;
        Prefs next = Prefs::Open(path);
        EXPECT_FALSE(next.IsDegraded());
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_EQ(next.Has("LevelNumber") ? next.ReadInt("LevelNumber") : -1, here);
        if (finished) {
            EXPECT_EQ(here, -1);
            RecordProperty("set_aside_steps", killAfter - 1);
            break;
        }
        ASSERT_LT(killAfter, 20) << "setting aside never finished";
    }
}

}  // namespace
}  // namespace rb
