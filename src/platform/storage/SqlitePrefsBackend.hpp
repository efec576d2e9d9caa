#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/PrefsBackend.hpp"

namespace rb {

/// The preferences store in one SQLite file (table `prefs`, columns `key` and `value`).
///
/// Durability: WAL journal, synchronous=FULL, one transaction per write through statements
/// prepared once at open. When SetInt or SetString returns Ok the value survives a crash of the
/// process or the machine; when it fails nothing of the write is kept (rolled back).
///
/// Damage: Open never replaces a store it cannot trust. A file that opens but is not a database,
/// fails `PRAGMA integrity_check`, lacks the `prefs` table or has other columns in it, or
/// fails reading, is set aside (see SetAside) as `<path>.damaged-YYYYMMDD-HHMMSS` (local time;
/// "-2", "-3"... appended when taken), reported with one Log::Error line naming both paths and
/// the reason, and a new empty store is created in its place. Something other than a regular
/// file at the path (a directory, a device) is not a store: it is reported and left alone.
///
/// Refused, and left alone: a file that cannot be opened for reading (no permission), one that
/// another game holds (one game per store: the file is locked with flock while open), and one
/// whose `user_version` is higher than this game's (a newer game wrote it).
///
/// Read-only places: when the file or its directory cannot be written the store is opened for
/// reading only (IsReadOnly); reads work and every write fails with the reason.
///
/// Threads: one thread at a time, the game thread; the connection has no mutex of its own.
/// Writes do not wait for a lock held by another program: such a write fails at once.
class SqlitePrefsBackend final : public PrefsBackend {
  public:
    /// Opens the store at path, creating its directory and the file when missing, checking and,
    /// if damaged, moving it aside as described above. Returns null when no store can be used
    /// at path (cannot create the directory or file, damaged and impossible to move aside...;
    /// the reason has been logged with one Log::Error line) or when the store is refused: the
    /// reason then goes to *refusal when given (not logged), else to the log.
    static std::unique_ptr<SqlitePrefsBackend> Open(const std::filesystem::path& path,
                                                    std::string* refusal = nullptr);
    /// Sets the store at path aside as "<path>.<label>-YYYYMMDD-HHMMSS" (with "-2", "-3"...
    /// when taken), with its -wal and -journal files, so a store is never thrown away. The
    /// copy there is whole at every moment: companions are copied first, the main file is
    /// copied and renamed into place in one step, and only then the store leaves its place,
    /// main file first. Refuses something that is not a regular file, and a store another game
    /// holds. `step` runs after each step (tests). On failure returns false with error set.
    static bool SetAside(const std::filesystem::path& path, std::string_view label,
                         std::filesystem::path& aside, std::string& error,
                         const std::function<void()>& step = {});

    /// Closes the store (see Close).
    ~SqlitePrefsBackend() override;
    /// Not copyable: the object owns the connection.
    SqlitePrefsBackend(const SqlitePrefsBackend&) = delete;
    /// Not copyable: the object owns the connection.
    SqlitePrefsBackend& operator=(const SqlitePrefsBackend&) = delete;

    /// True when the key is stored; false when absent or when the read fails.
    bool Has(std::string_view key) override;
    /// Integers outside 32 bits and values of other SQLite types (written by another tool) are
    /// returned as strings holding SQLite's text form of the value.
    std::optional<PrefValue> Get(std::string_view key) override;
    /// One durable transaction; Ok means the value is on disk. Fails when read-only or closed,
    /// on a full disk, an I/O error, or at once when another program holds a lock on the file.
    PrefsStatus SetInt(std::string_view key, std::int32_t value) override;
    /// As SetInt, for a string (any bytes).
    PrefsStatus SetString(std::string_view key, std::string_view value) override;
    /// Sorted by key byte by byte; values read as in Get.
    PrefsStatus List(std::vector<PrefEntry>& entries) override;
    /// Finalises the statements and closes the file (folding the WAL back into it when it can);
    /// releases the store's lock.
    void Close() override;

    /// The store file given to Open.
    const std::filesystem::path& Path() const;
    /// True when the store was opened for reading only; every write fails.
    bool IsReadOnly() const;

  private:
    struct Impl;
    explicit SqlitePrefsBackend(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace rb
