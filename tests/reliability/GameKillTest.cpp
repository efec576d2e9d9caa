// The game killed at any moment (a phone reclaiming memory, a crash): the store it leaves opens
// sound, and the session count it saved never goes backwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

// The child: starts the game on the store again and again, playing a little each time, and
// tells the parent each session count once the game has saved it, until it is killed.
[[noreturn]] void PlayUntilKilled(const fs::path& path, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (;;) {
        std::string error;
        std::unique_ptr<GameRuntime> game = GameRuntime::Create(test::GameOptions(path), &error);
        if (!game) _exit(2);
        game->RunFor(0.1);  // the first frame counts the session
        const std::int32_t count = game->GetPrefs().ReadInt("SessionCount");
        if (write(reportFd, &count, sizeof count) != sizeof count) _exit(1);
        game->RunFor(0.3);
    }
}

void SleepMicros(long micros) {
    timespec delay{micros / 1'000'000, (micros % 1'000'000) * 1000L};
    while (nanosleep(&delay, &delay) != 0) {
    }
}

TEST(GameKill, AKilledGameLeavesASoundStoreAndTheSessionCountNeverGoesBack) {
    test::TempDir dir;
    const fs::path path = dir / "prefs.db";
    std::mt19937 random(7);
    std::uniform_int_distribution<long> killDelayMicros(1'000, 60'000);
    std::int32_t saved = 0;  // the highest count the game reported as saved

    for (int round = 0; round < 32; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        SleepMicros(killDelayMicros(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself: " << status;
        std::int32_t count = 0;
        while (read(fds[0], &count, sizeof count) == sizeof count) {
            ASSERT_EQ(count, saved + 1) << "a session was counted twice or lost";
            saved = count;
        }
        close(fds[0]);

        if (!fs::exists(path)) {
            ASSERT_EQ(saved, 0);
            continue;
        }
        ASSERT_EQ(test::IntegrityCheck(path), "ok");
        LogCapture log;
        Prefs prefs = Prefs::Open(path);
        ASSERT_TRUE(log.Lines().empty());
        // The session being counted when the kill came may be there or not; nothing older is
        // lost and nothing is counted twice.
        const std::int32_t stored = prefs.ReadInt("SessionCount");
        ASSERT_GE(stored, saved);
        ASSERT_LE(stored, saved + 1);
        saved = stored;
    }
    RecordProperty("sessions", saved);
}

}  // namespace
}  // namespace rb
