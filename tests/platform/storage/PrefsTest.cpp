/*
 * Checks the preferences over a memory store and an SQLite store: what is read back, how integers
 * and strings convert into each other, and what happens when saving fails. The parameterised suite
 * writes through prefs_ and runs its checks on the live object and, for SQLite, on one reopened
 * from the same file. The failure tests mostly use a memory backend switched through a shared
 * Breakage, so that what the game reads can be compared with what reached the store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

#include "platform/core/Log.hpp"
#include "platform/storage/MemoryPrefsBackend.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/storage/SqlitePrefsBackend.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

using test::TempDir;

// The same behaviour is asked of every backend; the SQLite one must also keep it across a
// reopen of the file.
struct StoreKind {
    const char* name;
    // Chooses a file instead of memory, and with it the second run of each check after a reopen.
    bool persistent;
};

class PrefsOnEveryStore : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override { prefs_.emplace(Make()); }

    Prefs Make() {
        return GetParam().persistent ? Prefs::Open(dir_ / "prefs.db") : Prefs::InMemory();
    }

    // Runs check on the live preferences and, for a persistent store, again after a reopen.
    void CheckNowAndAfterReopen(const std::function<void(const Prefs&)>& check) {
        check(*prefs_);
        if (!GetParam().persistent) return;
        // The old object goes first, so the new one can only know what was in the file.
        prefs_.reset();
        // Capturing starts before the reopen, because opening a sound store must log nothing at
        // all.
        LogCapture capture;
        prefs_.emplace(Make());
        EXPECT_TRUE(capture.Lines().empty());
        check(*prefs_);
    }

    // Declared before prefs_, so the preferences are destroyed before their folder is removed.
    TempDir dir_;
    std::optional<Prefs> prefs_;
};

TEST_P(PrefsOnEveryStore, RoundTripsIntsAndStringsAndReadsAbsentKeysAsZero) {
    const std::int32_t ints[] = {0, 1, -1, 42, INT32_MIN, INT32_MAX};
    for (std::int32_t v : ints) prefs_->WriteInt(std::string("i").append(std::to_string(v)), v);
    prefs_->WriteString("offer", "true");
    prefs_->WriteString("empty", "");
    // The explicit length carries the text past its zero byte, where a plain C string would end.
    prefs_->WriteString("text", std::string("ünï\0côde", 9));
    prefs_->WriteString("LevelNumber", "was a string");
    prefs_->WriteInt("LevelNumber", 3);  // a write replaces a value of the other kind

    CheckNowAndAfterReopen([&](const Prefs& p) {
        for (std::int32_t v : ints)
            EXPECT_EQ(p.ReadInt(std::string("i").append(std::to_string(v))), v);
        EXPECT_EQ(p.ReadString("offer"), "true");
        EXPECT_TRUE(p.Has("empty"));
        EXPECT_EQ(p.ReadString("empty"), "");
        EXPECT_EQ(p.ReadString("text"), std::string("ünï\0côde", 9));
        EXPECT_EQ(p.ReadInt("LevelNumber"), 3);
        EXPECT_FALSE(p.Has("Tutor"));
        EXPECT_EQ(p.ReadInt("Tutor"), 0);
        EXPECT_EQ(p.ReadString("Tutor"), "");
        EXPECT_FALSE(p.Has("levelnumber"));  // keys keep their case
        EXPECT_FALSE(p.IsDegraded());
    });
}

TEST_P(PrefsOnEveryStore, KeysAndValuesAreStoredVerbatimEvenWhenTheyLookLikeSql) {
    const std::string keys[] = {
        "it's", "\"quoted\"", "a;b", "x'); DROP TABLE prefs; --",    "' OR '1'='1",
        "?1",   "%",          "",    std::string("nul\0inside", 10), "RateUs",
    };
    // The values look like SQL too, so text pasted into a statement on either side would show up
    // as missing or changed entries.
    for (const std::string& key : keys) prefs_->WriteString(key, key + "; DELETE FROM prefs");

    CheckNowAndAfterReopen([&](const Prefs& p) {
        std::vector<PrefEntry> expected;
        for (const std::string& key : keys) {
            expected.push_back({key, PrefValue::String(key + "; DELETE FROM prefs")});
        }
        // Entries come back ordered by key, so the expected list is sorted the same way before
        // comparing.
        std::sort(expected.begin(), expected.end(),
                  [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
        EXPECT_EQ(p.Entries(), expected);
        // Part of the key "it's" up to its quote, which would exist if the key had been cut there.
        EXPECT_FALSE(p.Has("it"));
    });
}

// A reader of the other kind gets a sensible value rather than a failure.
TEST_P(PrefsOnEveryStore, ReadsEachKindAsTheOther) {
    // Text reads as an integer only if the whole of it is one. Spaces around it, a leading minus
    // and leading zeros are accepted, so " 5" gives 5 and "007" gives 7, while "5x" and "+3" give
    // 0. 2147483648 is one past the largest 32-bit value and gives 0 instead of being clamped.
    const struct {
        const char* text;
        std::int32_t asInt;
    } strings[] = {
        {"42", 42},        {"-7", -7},  {"007", 7}, {"2147483647", INT32_MAX},
        {"2147483648", 0}, {"true", 0}, {"", 0},    {" 5", 5},
        {"5 ", 5},         {"5x", 0},   {"+3", 0},  {"-", 0},
        {"0x10", 0},       {"1e3", 0},
    };
    // The prefix makes each key readable in a failure and gives the empty text a key of its own,
    // "s:".
    for (const auto& s : strings) prefs_->WriteString(std::string("s:") + s.text, s.text);
    prefs_->WriteInt("negative", -5);

    CheckNowAndAfterReopen([&](const Prefs& p) {
        for (const auto& s : strings) {
            EXPECT_EQ(p.ReadInt(std::string("s:") + s.text), s.asInt) << '"' << s.text << '"';
            EXPECT_EQ(p.ReadString(std::string("s:") + s.text), s.text);  // kind is kept
        }
        EXPECT_EQ(p.ReadString("negative"), "-5");
    });
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsOnEveryStore,
                         ::testing::Values(StoreKind{"Memory", false}, StoreKind{"Sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A backend that can be told to fail, to follow what the game sees when saving breaks. The
// switches and the write counter live with the test, so they outlive the backend.
struct Breakage {
    bool failWrites = false;
    bool failList = false;
    // Counts attempts, including those that are made to fail.
    int writeCalls = 0;
};

class BreakableBackend : public MemoryPrefsBackend {
  public:
    explicit BreakableBackend(Breakage& breakage) : breakage_(breakage) {}

    PrefsStatus SetInt(std::string_view key, std::int32_t value) override {
        ++breakage_.writeCalls;
        // Returns before the base class is called, so a failed write leaves the stored value as it
        // was.
        if (breakage_.failWrites) return PrefsStatus::Failure("disk full");
        return MemoryPrefsBackend::SetInt(key, value);
    }
    PrefsStatus SetString(std::string_view key, std::string_view value) override {
        ++breakage_.writeCalls;
        if (breakage_.failWrites) return PrefsStatus::Failure("disk full");
        return MemoryPrefsBackend::SetString(key, value);
    }
    PrefsStatus List(std::vector<PrefEntry>& entries) override {
        if (breakage_.failList) return PrefsStatus::Failure("read error");
        return MemoryPrefsBackend::List(entries);
    }

  private:
    Breakage& breakage_;
};

TEST(PrefsWhenSavingFails, KeepsValuesInMemoryLogsOnceAndSavesThemWhenTheStoreRecovers) {
    Breakage breakage;
    auto owned = std::make_unique<BreakableBackend>(breakage);
    BreakableBackend& backend = *owned;  // owned by prefs, which outlives every use below
    // Written straight to the backend before Prefs exists, so it is what Prefs finds when it
    // loads.
    backend.SetInt("SessionCount", 4);
    Prefs prefs(std::move(owned));
    LogCapture capture;

    breakage.failWrites = true;
    // Reads 4 and writes 5. The store keeps 4 while the game goes on with 5.
    prefs.WriteInt("SessionCount", prefs.ReadInt("SessionCount") + 1);
    prefs.WriteInt("LevelNumber", 7);
    prefs.WriteString("Jainsaw", "true");
    // A second failed write to the same key: only the newest value, 8, may be saved later.
    prefs.WriteInt("LevelNumber", 8);

    EXPECT_TRUE(prefs.IsDegraded());
    EXPECT_EQ(prefs.ReadInt("SessionCount"), 5);
    EXPECT_EQ(prefs.ReadInt("LevelNumber"), 8);
    EXPECT_TRUE(prefs.Has("Jainsaw"));
    EXPECT_EQ(backend.Get("SessionCount"), PrefValue::Int(4));  // the failed write left it
    // Four writes failed, yet there is one error line.
    ASSERT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(capture.Texts(LogLevel::Error)[0].find("disk full"), std::string::npos);

    breakage.failWrites = false;
    // One write that succeeds must also bring in the earlier ones, so the store ends with
    // SessionCount 5, LevelNumber 8, Jainsaw and rewarded.
    prefs.WriteInt("rewarded", 1);

    EXPECT_FALSE(prefs.IsDegraded());
    std::vector<PrefEntry> saved;
    ASSERT_TRUE(backend.List(saved).Ok());
    EXPECT_EQ(saved, prefs.Entries());
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);

    // A later failure is not logged again but shows in the flag.
    breakage.failWrites = true;
    prefs.WriteInt("rewarded", 2);
    EXPECT_TRUE(prefs.IsDegraded());
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

// Writes would succeed here, since only listing fails, so a count of zero shows that Prefs itself
// holds them back. Otherwise it could overwrite progress it never saw.
TEST(PrefsWhenSavingFails, NeverWritesToAStoreItCouldNotRead) {
    Breakage breakage;
    breakage.failList = true;
    // Must exist before prefs, because the failing read happens while prefs is constructed.
    LogCapture capture;

    Prefs prefs(std::make_unique<BreakableBackend>(breakage));
    prefs.WriteInt("LevelNumber", 1);
    prefs.WriteString("RegDate", "today");

    EXPECT_EQ(breakage.writeCalls, 0);
    EXPECT_EQ(prefs.ReadInt("LevelNumber"), 1);
    EXPECT_EQ(prefs.ReadString("RegDate"), "today");
    EXPECT_TRUE(prefs.IsDegraded());
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
}

TEST(PrefsWhenSavingFails, WritesAfterCloseStayInMemory) {
    TempDir dir;
    Prefs prefs = Prefs::Open(dir / "prefs.db");
    prefs.WriteInt("LevelNumber", 2);
    prefs.Close();
    LogCapture capture;
    prefs.WriteInt("LevelNumber", 3);
    EXPECT_EQ(prefs.ReadInt("LevelNumber"), 3);
    EXPECT_TRUE(prefs.IsDegraded());
    EXPECT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    // A second object reads the file itself and finds the value from before Close, not the 3 held
    // in memory.
    EXPECT_EQ(Prefs::Open(dir / "prefs.db").ReadInt("LevelNumber"), 2);
}

}  // namespace
}  // namespace rb
