// The game killed with SIGKILL at random moments while the scripted player plays (a phone
// reclaiming memory, a crash), then started again on the same store, round after round: every
// write the store acknowledged is still there, the one it was doing is there whole or not at
// all, the store passes SQLite's integrity check, and the game comes back at the stored level.
// RAGBOTS_KILL_ROUNDS sets the number of kills (default 100; 10 under the sanitizers, enough to
// run every path of the child under them).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <random>

#include "assembly/ShowLevelNumber.hpp"
#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SqlitePrefsBackend.hpp"
#include "platform/ui/Text.hpp"
#include "reliability/BotPlay.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
#define RAGBOTS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAGBOTS_SANITIZED 1
#endif
#endif
#ifdef RAGBOTS_SANITIZED
constexpr int kDefaultRounds = 10;
#else
constexpr int kDefaultRounds = 100;
#endif

// What the child tells the parent, one message per write(2) so that a kill never cuts one.
enum class Note : char {
    Caption = 'C',  // the level caption of the first assembly screen
    Writing = 'W',  // a write is about to reach the store: key '\0' kind value
    Saved = 'S',    // the write before has returned Ok (acknowledged)
    Failed = 'F',   // the write before has failed
    Seen = 'E',     // after a frame that changed them: every value the game sees, encoded
};

using StoreMap = std::map<std::string, std::string>;  // key -> "i<int>" or "s<text>"

std::string Encode(const PrefValue& value) {
    return value.IsInt() ? "i" + std::to_string(value.AsInt()) : "s" + value.AsString();
}

StoreMap MapOf(const std::vector<PrefEntry>& entries) {
    StoreMap map;
    for (const PrefEntry& e : entries) map[e.key] = Encode(e.value);
    return map;
}

// key '\0' value '\0' ... and back.
std::string Flatten(const StoreMap& map) {
    std::string out;
    for (const auto& [key, value] : map) out += key + '\0' + value + '\0';
    return out;
}
StoreMap Unflatten(const std::string& text) {
    StoreMap map;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t keyEnd = text.find('\0', at);
        const std::size_t valueEnd = text.find('\0', keyEnd + 1);
        map[text.substr(at, keyEnd - at)] = text.substr(keyEnd + 1, valueEnd - keyEnd - 1);
        at = valueEnd + 1;
    }
    return map;
}

void Tell(int fd, Note note, const std::string& payload = {}) {
    std::string message(1 + sizeof(std::uint32_t), static_cast<char>(note));
    const auto size = static_cast<std::uint32_t>(payload.size());
    std::memcpy(message.data() + 1, &size, sizeof size);
    message += payload;
    if (write(fd, message.data(), message.size()) != static_cast<ssize_t>(message.size())) _exit(1);
}

// The child: starts the game on the store, with every write reported before and after it
// reaches the store, tells the level caption it shows, and plays until it is killed. After each
// frame that changed what the game sees in its preferences it reports all of it: what the game
// believes saved must be what the store acknowledged.
[[noreturn]] void PlayUntilKilled(const fs::path& path, std::uint64_t seed, int fd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::string error;
    std::unique_ptr<GameRuntime> game = GameRuntime::Create(test::GameOptions(path), &error);
    if (!game) _exit(2);
    // One game holds a store at a time: the game's own connection goes before the watched one.
    game->GetPrefs().Close();
    game->GetPrefs() = Prefs(std::make_unique<test::InterceptedBackend>(
        SqlitePrefsBackend::Open(path), [fd](std::string_view key, const PrefValue& value,
                                             const test::InterceptedBackend::Save& save) {
            Tell(fd, Note::Writing, std::string(key) + '\0' + Encode(value));
            PrefsStatus status = save();
            Tell(fd, status.Ok() ? Note::Saved : Note::Failed);
            return status;
        }));
    game->Frame(Clock::kFixedStep);
    std::string caption = "none";
    for (ShowLevelNumber* shown : game->GetScene().FindAllIncludingInactive<ShowLevelNumber>())
        if (Text* text = shown->GetComponent<Text>(); text && shown->Owner().ActiveInHierarchy())
            caption = text->GetText();
    Tell(fd, Note::Caption, caption);
    Bot bot(*game, seed);
    std::vector<PrefEntry> seen = game->GetPrefs().Entries();
    Tell(fd, Note::Seen, Flatten(MapOf(seen)));
    for (;;) {
        test::PlayLevel(*game, bot, [&] {
            std::vector<PrefEntry> now = game->GetPrefs().Entries();
            if (now == seen) return;
            seen = std::move(now);
            Tell(fd, Note::Seen, Flatten(MapOf(seen)));
        });
    }
}

/// What the parent learnt from one child: the acknowledged store, the write in flight when the
/// kill came (if any), and the caption shown.
struct Heard {
    StoreMap acknowledged;
    std::optional<std::pair<std::string, std::string>> inFlight;
    std::optional<std::string> caption;
    int saved = 0;
    int failed = 0;
    // Frames after which the game saw values the store had not acknowledged.
    std::vector<std::string> unsaved;
};

void Listen(int fd, Heard& heard) {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    for (std::size_t at = 0; at + 5 <= bytes.size();) {
        const Note note = static_cast<Note>(bytes[at]);
        std::uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 1, sizeof size);
        const std::string payload = bytes.substr(at + 5, size);
        at += 5 + size;
        if (note == Note::Caption) {
            heard.caption = payload;
        } else if (note == Note::Writing) {
            const std::size_t nul = payload.find('\0');
            heard.inFlight.emplace(payload.substr(0, nul), payload.substr(nul + 1));
        } else if (note == Note::Saved && heard.inFlight) {
            heard.acknowledged[heard.inFlight->first] = heard.inFlight->second;
            heard.inFlight.reset();
            ++heard.saved;
        } else if (note == Note::Failed) {
            heard.inFlight.reset();
            ++heard.failed;
        } else if (note == Note::Seen && Unflatten(payload) != heard.acknowledged) {
            heard.unsaved.push_back(::testing::PrintToString(Unflatten(payload)));
        }
    }
}

void SleepMicros(long micros) {
    timespec delay{micros / 1'000'000, (micros % 1'000'000) * 1000L};
    while (nanosleep(&delay, &delay) != 0) {
    }
}

TEST(GameKill, KilledAtRandomMomentsOfPlayNoAcknowledgedWriteIsLostAndTheGameResumes) {
    const int rounds = test::EnvCount("RAGBOTS_KILL_ROUNDS", kDefaultRounds);
    test::TempDir dir;
    const fs::path path = dir / "prefs.db";
    // How long the game takes to start here (a sanitizer build or a busy machine is slower),
    // so that the kills land at the same moments of the game everywhere.
    const auto before = std::chrono::steady_clock::now();
    test::StartGame(test::GameOptions({}))->Frame(Clock::kFixedStep);
    const long startMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - before)
                                 .count();
    std::mt19937 random(7);
    // Most kills come early, up to twice the start time (while the store opens, the session is
    // counted, the first taps); one in four lets the bot play for up to a second more, through
    // fights and end screens.
    std::uniform_int_distribution<long> shortDelay(0, 2 * startMicros);
    std::uniform_int_distribution<long> longDelay(startMicros + 200'000, startMicros + 1'000'000);
    std::uniform_int_distribution<int> pick(0, 3);
    StoreMap stored;  // what the store held after the last kill
    int saved = 0, inFlightKept = 0, inFlightLost = 0, captions = 0;
    std::int32_t bestLevel = 0;

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayUntilKilled(path, round + 1, fds[1]);
        }
        close(fds[1]);
        SleepMicros(pick(random) == 0 ? longDelay(random) : shortDelay(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself: " << status;
        Heard heard;
        heard.acknowledged = stored;
        Listen(fds[0], heard);
        close(fds[0]);
        EXPECT_EQ(heard.failed, 0) << "a write failed on a sound disk";
        ASSERT_TRUE(heard.unsaved.empty())
            << "the game saw values the store never acknowledged: " << heard.unsaved.front()
            << "\nacknowledged " << ::testing::PrintToString(heard.acknowledged);
        saved += heard.saved;

        // The game came back at the level the store held.
        if (heard.caption) {
            const auto level = stored.find("LevelNumber");
            const int number = level == stored.end() ? 0 : std::stoi(level->second.substr(1));
            EXPECT_EQ(*heard.caption, "Level: " + std::to_string(number + 1));
            ++captions;
        }

        if (!fs::exists(path)) {
            ASSERT_TRUE(heard.acknowledged.empty());
            continue;
        }
        ASSERT_EQ(test::IntegrityCheck(path), "ok");
        LogCapture log;
        const StoreMap now = MapOf(Prefs::Open(path).Entries());
        ASSERT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        // Exactly the acknowledged writes, plus the one in flight whole or not at all.
        StoreMap withInFlight = heard.acknowledged;
        if (heard.inFlight) withInFlight[heard.inFlight->first] = heard.inFlight->second;
        if (now == heard.acknowledged && now != withInFlight) ++inFlightLost;
        if (now == withInFlight && now != heard.acknowledged) ++inFlightKept;
        ASSERT_TRUE(now == heard.acknowledged || now == withInFlight)
            << "store " << ::testing::PrintToString(now) << "\nacknowledged "
            << ::testing::PrintToString(heard.acknowledged);
        stored = now;
        if (auto level = stored.find("LevelNumber"); level != stored.end())
            bestLevel = std::max(bestLevel, std::stoi(level->second.substr(1)));
    }
    // Each start that showed its screen had counted its session first.
    EXPECT_GE(saved, captions);
    EXPECT_GE(captions, rounds / 4) << "too few restarts got as far as the assembly screen";
    std::printf(
        "kill: start %ld ms, %d rounds, %d acknowledged writes, in-flight write kept %d / lost %d, "
        "%d restarts showed their level, level reached %d\n",
        startMicros / 1000, rounds, saved, inFlightKept, inFlightLost, captions, bestLevel);
}

}  // namespace
}  // namespace rb
