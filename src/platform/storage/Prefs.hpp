#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/PrefValue.hpp"
#include "platform/storage/PrefsBackend.hpp"

namespace rb {

/// The game's preferences: a persistent map from string keys to 32-bit integers or strings,
/// where the saved progress lives.
///
/// Keys and values are data: any bytes, compared exactly (with case), stored verbatim. Either
/// kind of value reads as the other (PrefValue): a string reads as the integer it spells, else
/// 0; an integer reads as its decimal text.
///
/// Every value of the store is loaded when it opens, and reads are answered from memory, so a
/// read never touches the disk and never fails. Each write goes to the backend at once; with
/// the SQLite backend it is durable when the call returns.
///
/// Failures never reach the game: the write calls return nothing. When a write cannot be
/// saved (read-only place, disk full...) the value is still kept in memory, so the rest of the
/// session sees it; the first such failure is logged with one Log::Error line (later ones are
/// not), and IsDegraded() turns true. Each later write tries the store again, and once a write
/// succeeds the values held back are saved too and IsDegraded() turns false. A store that
/// could not be opened at all is never written during the session, so a file that was not
/// read cannot be overwritten with values that did not come from it.
///
/// Threads: the game thread only. Nothing here is synchronised.
class Prefs {
  public:
    /// The SQLite store at path (created with its directory when missing; a damaged one is
    /// moved aside, see SqlitePrefsBackend). When no store can be used there, the reason is
    /// logged and the preferences live in memory for the session (IsDegraded() is true). A
    /// store that must be left alone (unreadable, held by another game, written by a newer
    /// game) is reported in *refusal when given, instead of the log, so the caller can stop.
    static Prefs Open(const std::filesystem::path& path, std::string* refusal = nullptr);
    /// Preferences in memory only, never saved and never degraded (tests, tools).
    static Prefs InMemory();

    /// Uses backend, loading every value from it. A null backend, or one whose values cannot be
    /// listed (logged), leaves the preferences in memory only and degraded.
    explicit Prefs(std::unique_ptr<PrefsBackend> backend);
    /// Closes the backend.
    ~Prefs();
    /// Takes over the store and the values; the moved-from object has no store (degraded).
    Prefs(Prefs&&) noexcept;
    /// Closes this object's store, then takes over other's as the move constructor does.
    Prefs& operator=(Prefs&&) noexcept;

    /// True when the key holds a value of either kind.
    bool Has(std::string_view key) const;
    /// The value as an integer; 0 when absent. A string that spells no 32-bit integer reads
    /// as 0, and the first such read of a key is logged with one Log::Error line naming it.
    std::int32_t ReadInt(std::string_view key) const;
    /// The value as a string; empty when absent.
    std::string ReadString(std::string_view key) const;
    /// Stores an integer under key, creating or replacing it (of either kind).
    void WriteInt(std::string_view key, std::int32_t value);
    /// Stores a string under key, creating or replacing it (of either kind).
    void WriteString(std::string_view key, std::string_view value);
    /// Adds one to the counter under key (0 when absent) and stores it. A counter at the
    /// largest 32-bit value stays there rather than wrapping to a negative number. Returns the
    /// value stored. Every stored counter of the game counts up through here.
    std::int32_t CountUp(std::string_view key);
    /// Every key with its value, sorted by key byte by byte (what this session sees, saved or
    /// not).
    std::vector<PrefEntry> Entries() const;

    /// True while some value of this session exists in memory only: the store could not be
    /// opened, or a write failed and has not been saved since.
    bool IsDegraded() const;

    /// Tries once more to save the values held back by failed writes, then closes the backend.
    /// Later writes are kept in memory only (and logged once).
    void Close();

  private:
    void Write(std::string_view key, PrefValue value);
    PrefsStatus Save(std::string_view key, const PrefValue& value);
    void SaveHeldBack();

    std::unique_ptr<PrefsBackend> backend_;
    std::map<std::string, PrefValue, std::less<>> values_;
    std::set<std::string, std::less<>> unsaved_;
    bool failureLogged_ = false;
    mutable std::set<std::string, std::less<>> oddValuesLogged_;
};

}  // namespace rb
