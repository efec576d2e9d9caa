#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "platform/core/Log.hpp"
#include "platform/storage/Prefs.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;

// Runs SQL on a store with SQLite directly, as another program would.
void Sql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// Every file in the folder with a digest of its bytes, one per line.
std::string Folder(const fs::path& dir) {
    std::map<std::string, std::size_t> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] =
            std::hash<std::string>{}(ReadFileBytes(entry.path()));
    std::string out;
    for (const auto& [name, hash] : files) out += name + " " + std::to_string(hash) + "\n";
    return out;
}

// A store that must not be used is refused with the reason, and not a byte of the folder
// changes: nothing is written, set aside or made beside it.
TEST(StoreGuard, AStoreHeldByAnotherGameOrWrittenByANewerOneIsLeftAlone) {
    const struct {
        const char* what;
        std::function<std::optional<Prefs>(const fs::path&)> prepare;  // returns what holds it
        const char* reason;
    } cases[] = {
        {"held by another game", [](const fs::path& p) { return std::optional(Prefs::Open(p)); },
         "the game is already running on it"},
        {"newer version",
         [](const fs::path& p) {
             Sql(p, "PRAGMA user_version = 2");
             return std::optional<Prefs>();
         },
         "a newer version of the game wrote it (store version 2, this game knows version 1)"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path path = dir / "prefs.db";
        Prefs::Open(path).WriteInt("LevelNumber", 6);
        std::optional<Prefs> holder = c.prepare(path);
        const auto before = Folder(dir.Path());

        LogCapture capture;
        std::string refusal;
        Prefs refused = Prefs::Open(path, &refusal);
        refused.WriteInt("LevelNumber", 1);
        refused.Close();
        EXPECT_EQ(refusal, "Prefs store \"" + path.string() + "\" is left alone: " + c.reason)
            << c.what;
        EXPECT_TRUE(capture.Lines().empty()) << c.what << ": the caller reports it";
        EXPECT_EQ(Folder(dir.Path()), before) << c.what;

        // Without a caller to stop, the session runs in memory and says why, once.
        Prefs logged = Prefs::Open(path);
        EXPECT_TRUE(logged.IsDegraded()) << c.what;
        ASSERT_EQ(capture.Texts(LogLevel::Error).size(), 1u) << c.what;
        EXPECT_NE(capture.Texts(LogLevel::Error)[0].find(c.reason), std::string::npos) << c.what;
        EXPECT_EQ(Folder(dir.Path()), before) << c.what;
        if (holder) {
            EXPECT_EQ(holder->ReadInt("LevelNumber"), 6) << c.what;
        }
    }
    // Once the first game is gone the store opens again.
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    Prefs::Open(path).WriteInt("LevelNumber", 6);
    EXPECT_EQ(Prefs::Open(path).ReadInt("LevelNumber"), 6);
}

// Another program's value of another type: what is plainly a whole number reads as it, the
// rest reads as 0 with one line naming the key (not one per read), and the kind is kept.
TEST(StoreGuard, ValuesOfAnotherTypeReadAsTheirNumberOrAreLoggedOnce) {
    const struct {
        const char* sqlValue;
        std::int32_t read;
        bool logged;
    } cases[] = {
        {"7.0", 7, false},    {"' 7'", 7, false}, {"-3.0", -3, false},  {"2147483648", 0, true},
        {"x'0700'", 0, true}, {"7.5", 0, true},   {"'seven'", 0, true}, {"1e300", 0, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path path = dir / "prefs.db";
        Prefs::Open(path).WriteInt("LevelNumber", 1);
        Sql(path,
            std::string("UPDATE prefs SET value = ") + c.sqlValue + " WHERE key = 'LevelNumber'");
        LogCapture capture;
        Prefs prefs = Prefs::Open(path);
        EXPECT_EQ(prefs.ReadInt("LevelNumber"), c.read) << c.sqlValue;
        EXPECT_EQ(prefs.ReadInt("LevelNumber"), c.read) << c.sqlValue;
        const std::vector<std::string> errors = capture.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), c.logged ? 1u : 0u) << c.sqlValue;
        if (c.logged) {
            EXPECT_NE(errors[0].find("\"LevelNumber\" is not a 32-bit whole number"),
                      std::string::npos)
                << errors[0];
        }
    }
}

// A lock another program holds on the file fails a write at once (it never waits for the
// lock, so the frame loop never stalls); the value is saved by the next write that gets
// through, or when the store closes.
TEST(StoreGuard, AWriteDoesNotWaitForAnotherProgramsLock) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    LogCapture capture;
    Prefs prefs = Prefs::Open(path);
    prefs.WriteInt("LevelNumber", 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The other program lets go soon; a write that waited for it would then succeed.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    prefs.WriteInt("LevelNumber", 2);
    const bool heldBack = prefs.IsDegraded();
    prefs.WriteInt("SessionCount", 5);
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(heldBack) << "the write waited for the lock";
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);

    prefs.WriteString("RegDate", "today");
    EXPECT_FALSE(prefs.IsDegraded());
    prefs.Close();
    Prefs reopened = Prefs::Open(path);
    EXPECT_EQ(reopened.ReadInt("LevelNumber"), 2);
    EXPECT_EQ(reopened.ReadInt("SessionCount"), 5);
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);

    // Held back until the end: closing saves it.
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    reopened.WriteInt("LevelNumber", 3);
    EXPECT_TRUE(reopened.IsDegraded());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    reopened.Close();
    EXPECT_EQ(Prefs::Open(path).ReadInt("LevelNumber"), 3);
}

}  // namespace
}  // namespace rb
