/*
 * Checks the SQLite preference store against the files and folders it may meet: damaged or foreign
 * databases, empty files, odd paths, read-only folders and stores it may not read. Helpers put a
 * file into a given state, through SQLite or byte by byte; the tests then open it and compare log
 * lines, values and the files left on disk. Tests about permissions do their opening in a child
 * process without root's rights, which hands back one string for the parent to check. The last
 * suite puts the bare backends through one shared contract.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <regex>

#include "platform/core/Log.hpp"
#include "platform/storage/MemoryPrefsBackend.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SqlitePrefsBackend.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Gives a path the form it has in the log lines. The closing quote matters: without it, the
// store's own path would also be found inside the longer name of its moved copy.
std::string DoubleQuoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// Builds a database with SQLite directly, as another program would have left it.
void ExecSql(const fs::path& path, const char* sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Closing the last connection normally copies the WAL into the main file and deletes it. This
    // switch leaves the WAL file in place, as after a crash.
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    // An EXPECT instead of an ASSERT, so that a failing statement still reaches the free and close
    // calls below.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// A real store of several pages, closed so that everything is in the main file.
void MakeBigStore(const fs::path& path) {
    // The temporary is destroyed at the end of this statement, so the store is closed before
    // SQLite opens it again below.
    Prefs::Open(path).WriteInt("LevelNumber", 9);
    // Each value is 24 random bytes written as 48 hex digits, so 600 rows hold 28,800 bytes of
    // values alone. Halving the file or overwriting its third page is then sure to hit something
    // in use.
    ExecSql(path,
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO prefs SELECT 'key' || i, hex(randomblob(24)) FROM n");
}

// The files a damaged store was moved to: the main names, without companion suffixes.
std::vector<fs::path> AsideStores(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // The whole name has to match, which leaves out companions such as "-wal". The optional
        // number at the end allows for a second store set aside within the same second.
        if (std::regex_match(name, std::regex(R"(prefs\.db\.damaged-\d{8}-\d{6}(-\d+)?)"))) {
            found.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order.
    std::sort(found.begin(), found.end());
    return found;
}

struct DamageCase {
    const char* name;
    // Is given a path where nothing exists yet and has to create the file there, damage included.
    std::function<void(const fs::path&)> damage;
    const char* reason;  // part of the reason the log line must give
};

const DamageCase kDamageCases[] = {
    {"GarbageBytes",
     [](const fs::path& p) { WriteFileBytes(p, std::string(3000, '#') + "not sqlite at all"); },
     "(not a database)"},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& p) {
         // The 16 header bytes and 8176 bytes of filler make 8192, two pages of 4096 bytes. The
         // file starts like a database, so looking at its first bytes alone would not reveal the
         // damage.
         WriteFileBytes(p, std::string("SQLite format 3\0", 16) + std::string(8176, '\xA5'));
     },
     "(not a database)"},
    {"TruncatedStore",
     [](const fs::path& p) {
         MakeBigStore(p);
         std::string bytes = ReadFileBytes(p);
         // Keeps the header and the first pages, which still promise more pages than the file now
         // has.
         WriteFileBytes(p, bytes.substr(0, bytes.size() / 2));
     },
     "(corrupt: database disk image is malformed"},
    {"SmashedPage",
     [](const fs::path& p) {
         MakeBigStore(p);
         std::string bytes = ReadFileBytes(p);
         // Offset 8192 is where the third page begins with a page size of 4096, so the 64 bytes
         // wipe out that page's own header.
         bytes.replace(2 * 4096, 64, std::string(64, '\xFF'));
         WriteFileBytes(p, bytes);
     },
     "(corrupt: database disk image is malformed"},
    {"ValueOutOfStepWithItsIndex",
     [](const fs::path& p) {
         MakeBigStore(p);
         ExecSql(p,
                 "CREATE INDEX by_value ON prefs (value);"
                 "UPDATE prefs SET value = 'MARKER-MARKER-MARKER' WHERE key = 'key300'");
         std::string bytes = ReadFileBytes(p);
         // The value is stored twice, in the table and in the index. Changing the M after the
         // first "MARKER-" in just one copy leaves every page well formed, so the damage shows
         // only when the integrity check compares the two.
         bytes[bytes.find("MARKER-MARKER-MARKER") + 7] = 'X';
         WriteFileBytes(p, bytes);
     },
     "(integrity check failed: "},
    {"OtherProgramsDatabase",
     [](const fs::path& p) { ExecSql(p, "CREATE TABLE scores (name TEXT, points INTEGER)"); },
     "(wrong schema: no table prefs)"},
    {"PrefsTableWithOtherColumnsAndItsWal",
     [](const fs::path& p) {
         // The WAL stays beside the main file in this case, so the move has to take both along.
         ExecSql(p,
                 "PRAGMA journal_mode = WAL;"
                 "CREATE TABLE prefs (name TEXT, amount INTEGER);"
                 "INSERT INTO prefs VALUES ('LevelNumber', 4)",
                 /*keepWal=*/true);
     },
     "(wrong schema: table prefs has columns (name TEXT, amount INTEGER)"},
    {"PrefsIsAView",
     [](const fs::path& p) { ExecSql(p, "CREATE VIEW prefs AS SELECT 1 AS key, 2 AS value"); },
     "(wrong schema: prefs is a view)"},
};

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideWithItsFilesReportedOnceAndReplacedByAnEmptyStore) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    GetParam().damage(path);
    // Taken before opening, since opening moves the file away and puts a new one in its place.
    const std::string original = ReadFileBytes(path);
    const bool hadWal = fs::exists(dir / "prefs.db-wal");
    const std::string originalWal = ReadFileBytes(dir / "prefs.db-wal");

    LogCapture capture;
    Prefs prefs = Prefs::Open(path);

    std::vector<fs::path> aside = AsideStores(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    std::vector<std::string> errors = capture.Texts(LogLevel::Error);
    // One line has to tell the whole story: where the store was, where it is now and why it was
    // moved.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], DoubleQuoted(path))) << errors[0];
    EXPECT_TRUE(Contains(errors[0], DoubleQuoted(aside[0]))) << errors[0];
    EXPECT_TRUE(Contains(errors[0], GetParam().reason)) << errors[0];

    // Nothing of the old store is lost...
    EXPECT_EQ(ReadFileBytes(aside[0]), original);
    if (hadWal) {
        EXPECT_EQ(ReadFileBytes(aside[0].string() + "-wal"), originalWal);
    }

    // ...and the game carries on with a sound, empty store.
    EXPECT_TRUE(prefs.Entries().empty());
    EXPECT_FALSE(prefs.IsDegraded());
    prefs.WriteInt("LevelNumber", 1);
    prefs.Close();
    // The capture still holds the error about the damage, which would hide whether the second open
    // is silent.
    capture.Clear();
    // Reopening shows that the replacement is a real store on disk and is not itself taken for a
    // damaged one.
    EXPECT_EQ(Prefs::Open(path).ReadInt("LevelNumber"), 1);
    EXPECT_TRUE(capture.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePrefsStore, EachDamagedStoreGetsItsOwnName) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    WriteFileBytes(path, "first damaged store");
    // Opening moves the bad bytes aside and leaves a new store at the path; it is closed before
    // the next line overwrites it.
    Prefs::Open(path).Close();
    WriteFileBytes(path, "second damaged store");  // most likely within the same second
    Prefs::Open(path).Close();

    std::vector<fs::path> aside = AsideStores(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFileBytes(aside[0]), ReadFileBytes(aside[1])};
    // Sorted because the test is about both contents surviving, not about which of them got which
    // name.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged store", "second damaged store"}));
}

// SQLite itself treats a file of zero length as a new, empty database, so there is nothing to set
// aside.
TEST(SqlitePrefsStore, AnEmptyFileIsANewStoreNotDamage) {
    TempDir dir;
    WriteFileBytes(dir / "prefs.db", "");  // what a crash right after creating it leaves
    LogCapture capture;
    Prefs prefs = Prefs::Open(dir / "prefs.db");
    prefs.WriteInt("Tutor", 1);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(AsideStores(dir.Path()).empty());
    EXPECT_FALSE(prefs.IsDegraded());
}

TEST(SqlitePrefsStore, CreatesMissingDirectoriesOnAnyPath) {
    TempDir dir;
    // Characters that mean something in an SQLite URI are only part of the name here.
    const fs::path path = dir / "my data?mode=ro#1%20" / "ragbots" / "prefs.db";
    // Two folder levels are missing here. If "?mode=ro" were taken as an option, the store would
    // be read-only and this write would not be there for the second open.
    Prefs::Open(path).WriteInt("SessionCount", 1);
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(Prefs::Open(path).ReadInt("SessionCount"), 1);
}

TEST(SqlitePrefsStore, LeavesAnythingButAFileAlone) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    fs::create_directory(path);  // for instance a directory given as the store path by mistake
    WriteFileBytes(path / "photo.jpg", "kept");
    LogCapture capture;

    Prefs prefs = Prefs::Open(path);
    prefs.WriteInt("LevelNumber", 1);

    // Compares the complete list, so a second error line, for instance from the write, would fail
    // as well.
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"Prefs store " + DoubleQuoted(path) +
                                       " cannot be opened (it is not a regular file); progress of "
                                       "this session will not be saved"});
    EXPECT_TRUE(prefs.IsDegraded());
    EXPECT_EQ(prefs.ReadInt("LevelNumber"), 1);
    EXPECT_EQ(ReadFileBytes(path / "photo.jpg"), "kept");
    EXPECT_TRUE(AsideStores(dir.Path()).empty());
}

// Runs body in a child process that the file permissions apply to: as root, who may write
// anywhere, the child first becomes the unprivileged user 65534 ("nobody"). Returns what body
// returned.
std::string RunWithoutPrivileges(const std::function<std::string()>& body) {
    return test::RunInChild([&]() -> std::string {
        // The order is needed: once setuid has given up root, the process may no longer change its
        // groups. On failure the text goes back to the test, whose comparison then fails and shows
        // it.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            return "cannot drop privileges";
        return body();
    });
}

// Packs value, flag and log into one string, because a string is all the child hands back. An
// example is "LevelNumber=5 degraded=0 errors=0", followed by one line for each error.
std::string Observe(const Prefs& prefs, const LogCapture& capture, const char* key) {
    std::vector<std::string> errors = capture.Texts(LogLevel::Error);
    std::string out = std::string(key) + "=" + std::to_string(prefs.ReadInt(key)) +
                      " degraded=" + std::to_string(prefs.IsDegraded()) +
                      " errors=" + std::to_string(errors.size());
    for (const std::string& e : errors) out += "\n" + e;
    return out;
}

TEST(SqlitePrefsStore, InAReadOnlyDirectoryReadsTheStoreAndKeepsWritesInMemory) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    {
        // Lives in its own block so that the store is closed before the folder becomes read-only.
        Prefs prefs = Prefs::Open(path);
        prefs.WriteInt("LevelNumber", 5);
    }
    // The folder can still be entered and listed, but SQLite can create no journal or WAL file in
    // it.
    fs::permissions(dir.Path(), fs::perms(0555));

    std::string seen = RunWithoutPrivileges([&] {
        LogCapture capture;
        Prefs prefs = Prefs::Open(path);
        std::string out = Observe(prefs, capture, "LevelNumber") + " | ";
        // Reads 5 and writes 6. Opening alone caused no error, so the single error seen afterwards
        // comes from these three writes.
        prefs.WriteInt("LevelNumber", prefs.ReadInt("LevelNumber") + 1);
        prefs.WriteString("Jainsaw", "true");
        prefs.WriteInt("rewarded", 1);
        return out + Observe(prefs, capture, "LevelNumber");
    });
    // Given back before the checks, because the folder cannot be emptied by its owner without the
    // right to write in it.
    fs::permissions(dir.Path(), fs::perms(0755));

    EXPECT_TRUE(
        seen.starts_with("LevelNumber=5 degraded=0 errors=0 | LevelNumber=6 degraded=1 errors=1\n"))
        << seen;
    EXPECT_TRUE(Contains(seen, "cannot save (" + DoubleQuoted(path))) << seen;
    // The failed writes left nothing behind: the store opens clean with its old values.
    LogCapture capture;
    Prefs reopened = Prefs::Open(path);
    EXPECT_EQ(reopened.Entries(), (std::vector<PrefEntry>{{"LevelNumber", PrefValue::Int(5)}}));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(SqlitePrefsStore, WhereNoStoreCanBeCreatedThePrefsLiveInMemory) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    // Never given back: the folder stays empty, and removing an empty folder needs no write
    // permission inside it.
    fs::permissions(dir.Path(), fs::perms(0555));

    std::string seen = RunWithoutPrivileges([&] {
        LogCapture capture;
        Prefs prefs = Prefs::Open(path);
        // The one error expected is about opening the store; the two writes must not add another.
        prefs.WriteInt("SessionCount", 1);
        prefs.WriteInt("total_playtime", 1);
        return Observe(prefs, capture, "SessionCount");
    });

    EXPECT_TRUE(seen.starts_with("SessionCount=1 degraded=1 errors=1\n")) << seen;
    EXPECT_TRUE(Contains(seen, DoubleQuoted(path) + " cannot be opened (cannot create it: "))
        << seen;
    EXPECT_FALSE(fs::exists(path));
}

// A store the player cannot read is no damaged store: it holds progress. It is left exactly
// where and as it is, never replaced, and the caller that asks for the refusal gets it.
TEST(SqlitePrefsStore, AnUnreadableStoreIsRefusedAndLeftAlone) {
    TempDir dir;
    const fs::path path = dir / "prefs.db";
    Prefs::Open(path).WriteInt("LevelNumber", 5);
    const std::string original = ReadFileBytes(path);
    fs::permissions(path, fs::perms::none);
    fs::permissions(dir.Path(), fs::perms(0777));  // the unprivileged child could rename in it

    std::string seen = RunWithoutPrivileges([&] {
        LogCapture capture;
        std::string refusal;
        // With a string to fill, the refusal goes there and nothing is logged. The open without
        // one, below, logs the same refusal, hence errors=0 first and errors=1 later.
        Prefs refused = Prefs::Open(path, &refusal);
        std::string out = Observe(refused, capture, "LevelNumber") + " | " + refusal + " | ";
        Prefs logged = Prefs::Open(path);
        logged.WriteInt("LevelNumber", 1);
        return out + Observe(logged, capture, "LevelNumber");
    });

    EXPECT_TRUE(seen.starts_with("LevelNumber=0 degraded=1 errors=0 | Prefs store " +
                                 DoubleQuoted(path) +
                                 " is left alone: it cannot be read (Permission denied) | "
                                 "LevelNumber=1 degraded=1 errors=1\n"))
        << seen;
    EXPECT_TRUE(AsideStores(dir.Path()).empty());
    EXPECT_EQ(fs::directory_iterator(dir.Path())->path(), path) << "nothing made beside it";
    // Lets the parent read the file again when it is not running as root.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(ReadFileBytes(path), original);
}

// The interface every backend offers, checked the same way for each.
struct BackendKind {
    const char* name;
    // Receives an empty folder to work in, which the memory backend ignores.
    std::function<std::unique_ptr<PrefsBackend>(const fs::path& dir)> make;
};

class EveryBackend : public ::testing::TestWithParam<BackendKind> {};

TEST_P(EveryBackend, StoresListsAndClosesAsPromised) {
    TempDir dir;
    std::unique_ptr<PrefsBackend> backend = GetParam().make(dir.Path());
    // Stops here if the backend could not be opened, before the pointer is used.
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->SetString("b", "true").Ok());
    EXPECT_TRUE(backend->SetInt("a", -3).Ok());
    // Replaces the string written under "b" with an integer. As "b" was also written before "a",
    // the list below checks the order by key as well.
    EXPECT_TRUE(backend->SetInt("b", 2).Ok());

    EXPECT_TRUE(backend->Has("a"));
    EXPECT_FALSE(backend->Has("c"));
    EXPECT_EQ(backend->Get("b"), PrefValue::Int(2));
    EXPECT_EQ(backend->Get("c"), std::nullopt);
    std::vector<PrefEntry> entries;
    EXPECT_TRUE(backend->List(entries).Ok());
    EXPECT_EQ(entries,
              (std::vector<PrefEntry>{{"a", PrefValue::Int(-3)}, {"b", PrefValue::Int(2)}}));

    backend->Close();
    // Closing twice must be harmless.
    backend->Close();
    // After closing, writes report failure and keys are no longer found; this holds for the memory
    // backend too.
    EXPECT_FALSE(backend->SetInt("a", 1).Ok());
    EXPECT_FALSE(backend->Has("a"));
}

INSTANTIATE_TEST_SUITE_P(
    Backends, EveryBackend,
    ::testing::Values(BackendKind{"Memory",
                                  [](const fs::path&) {
                                      return std::make_unique<MemoryPrefsBackend>();
                                  }},
                      BackendKind{"Sqlite",
                                  [](const fs::path& dir) -> std::unique_ptr<PrefsBackend> {
                                      return SqlitePrefsBackend::Open(dir / "prefs.db");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb
