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
#include "support/TempDir.hpp"

#include "support/ChildProcess.hpp"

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
