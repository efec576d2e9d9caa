#include "platform/storage/SqlitePrefsBackend.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

// Files SQLite keeps next to the store; they belong to it and travel with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// How long opening waits for another connection's lock (another tool reading the file).
constexpr int kOpenBusyTimeoutMs = 500;
// Writes never wait for a lock: one held by another program fails the write at once, and the
// value is saved by a later write (see Prefs), so the frame loop never stalls on it.
constexpr int kWriteBusyTimeoutMs = 0;
// The store version this game writes and reads.
constexpr int kStoreVersion = 1;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.native() + std::string(suffix));
}

std::string Quoted(const fs::path& path) {
    std::string quoted;
    quoted.reserve(path.native().size() + 2);
    quoted.append(1, '"').append(path.native()).append(1, '"');
    return quoted;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Makes directory entries (a created file, a rename) survive a power cut. Best effort: some
// file systems refuse to sync directories, and the data itself is synced by SQLite.
void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The store path as an SQLite URI, so that no character of the path is read as URI syntax.
std::string FileUri(const fs::path& path, const char* query) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    const std::string& text = ec ? path.native() : absolute.native();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + query;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// Copies from into a new file at to, synced to disk; fails when to exists.
bool CopySynced(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::none, ec);
    if (ec) {
        error = "cannot copy " + Quoted(from) + ": " + ec.message();
        return false;
    }
    const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) {
        error = "cannot sync " + Quoted(to) + ": " + std::strerror(errno);
        fs::remove(to, ec);
        return false;
    }
    return true;
}

// Puts the store and its companion files under a dated name that nothing uses yet, so that
// the copy there is whole at every moment a kill may come:
// 1. the files holding writes not yet in the main file (-wal, -journal) are copied under their
//    new names: without a main file next to them they are never read;
// 2. the main file is copied under a partial name and renamed: the set-aside store appears
//    whole, in one step;
// 3. the store leaves its place, the main file first, so its WAL never stays there without it
//    (a WAL left alone is dropped when a new store is made there).
// `step` runs after each step (a test kills the process there).
bool MoveAside(const fs::path& path, std::string_view label, fs::path& aside, std::string& error,
               const std::function<void()>& step) {
    const std::string base = path.native() + "." + std::string(label) + "-" + LocalStamp();
    for (int n = 1;; ++n) {
        aside = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool taken = Exists(aside) || Exists(WithSuffix(aside, ".partial"));
        for (const char* suffix : kCompanionSuffixes)
            taken = taken || Exists(WithSuffix(aside, suffix));
        if (!taken) break;
        if (n == 10000) {
            error = "no free name next to it";
            return false;
        }
    }
    auto after = [&step] {
        if (step) step();
    };
    std::vector<fs::path> copies;
    auto undo = [&copies] {
        std::error_code ignored;
        for (const fs::path& c : copies) fs::remove(c, ignored);
    };
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path from = WithSuffix(path, suffix);
        if (!Exists(from)) continue;
        copies.push_back(WithSuffix(aside, suffix));
        if (!CopySynced(from, copies.back(), error)) {
            copies.pop_back();
            undo();
            return false;
        }
        after();
    }
    const fs::path partial = WithSuffix(aside, ".partial");
    if (!CopySynced(path, partial, error)) {
        undo();
        return false;
    }
    after();
    std::error_code ec;
    fs::rename(partial, aside, ec);
    if (ec) {
        error = "cannot rename " + Quoted(partial) + ": " + ec.message();
        fs::remove(partial, ec);
        undo();
        return false;
    }
    SyncDirectory(path.parent_path());
    after();
    fs::remove(path, ec);
    if (ec) {
        error = "kept a copy at " + Quoted(aside) + " but cannot remove the store: " + ec.message();
        return false;
    }
    after();
    for (const char* suffix : kCompanionSuffixes) {
        fs::remove(WithSuffix(path, suffix), ec);
        after();
    }
    SyncDirectory(path.parent_path());
    return true;
}

// A prepared statement, finalised with its owner.
class Statement {
  public:
    Statement() = default;
    ~Statement() { Finalize(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* db, const char* sql) {
        Finalize();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void Finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds text without copying; the caller resets the statement before the text goes away.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty key or value is still text.
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(stmt, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

PrefValue ColumnValue(sqlite3_stmt* stmt, int column) {
    // A whole number stored as a real by another tool (7.0) is that integer.
    if (sqlite3_column_type(stmt, column) == SQLITE_FLOAT) {
        const double value = sqlite3_column_double(stmt, column);
        if (value == std::floor(value) && value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            return PrefValue::Int(static_cast<std::int32_t>(value));
        }
    }
    if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(stmt, column);
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            return PrefValue::Int(static_cast<std::int32_t>(value));
        }
    }
    return PrefValue::String(ColumnText(stmt, column));
}

// SQLite's message for the last failure, with the system's reason when there is one.
std::string LastError(sqlite3* db) {
    if (db == nullptr) return "out of memory";
    std::string message = sqlite3_errmsg(db);
    int systemError = sqlite3_system_errno(db);
    if (systemError != 0) message += std::string(" (") + std::strerror(systemError) + ")";
    return message;
}

// Runs constant SQL and collects the first column of every row as text.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::string& error) {
    rows.clear();
    Statement stmt;
    int rc = stmt.Prepare(db, sql);
    while (rc == SQLITE_OK) {
        int step = sqlite3_step(stmt.get());
        if (step == SQLITE_ROW) {
            rows.push_back(ColumnText(stmt.get(), 0));
        } else if (step == SQLITE_DONE) {
            break;
        } else {
            rc = sqlite3_extended_errcode(db);
        }
    }
    if (rc != SQLITE_OK) error = LastError(db);
    return rc;
}

// Refused: a store that must be left alone and must not be replaced for the session either
// (unreadable, held by another game, written by a newer game).
enum class Verdict { Ok, Damaged, Unavailable, NeedsReadOnly, Refused };

struct Check {
    Verdict verdict = Verdict::Ok;
    std::string reason;
};

// Sorts a failed SQLite call: a file that is not a sound store is damaged; a file we may only
// read is retried read-only; anything else (locked, out of memory, I/O trouble) leaves the
// file alone.
Check Classify(int rc, const std::string& message) {
    switch (rc & 0xFF) {
        case SQLITE_NOTADB:
            return {Verdict::Damaged, "not a database"};
        case SQLITE_CORRUPT:
            return {Verdict::Damaged, "corrupt: " + message};
        case SQLITE_IOERR:
            if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ) {
                return {Verdict::Damaged, "unreadable: " + message};
            }
            break;
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return {Verdict::NeedsReadOnly, message};
        default:
            break;
    }
    return {Verdict::Unavailable, message};
}

// Creates the store's directory when missing and makes sure what is at path is a readable file.
Check InspectLocation(const fs::path& path) {
    if (path.empty()) return {Verdict::Unavailable, "no path given"};
    std::error_code ec;
    fs::path dir = path.parent_path();
    if (!dir.empty()) {
        std::vector<fs::path> missing;
        for (fs::path p = dir; !p.empty() && !Exists(p); p = p.parent_path()) {
            missing.push_back(p);
            if (p == p.parent_path()) break;
        }
        fs::create_directories(dir, ec);
        if (ec) {
            return {Verdict::Unavailable,
                    "cannot create directory " + Quoted(dir) + ": " + ec.message()};
        }
        for (auto it = missing.rbegin(); it != missing.rend(); ++it)
            SyncDirectory(it->parent_path());
    }
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return {};
    if (ec) return {Verdict::Unavailable, "cannot inspect it: " + ec.message()};
    // Something that is not a file (a directory given by mistake, a device) is no store of
    // ours: it is reported and left where it is, never renamed.
    if (status.type() != fs::file_type::regular) {
        return {Verdict::Unavailable, "it is not a regular file"};
    }
    return {};
}

std::string NewerVersion(const std::string& version) {
    return "a newer version of the game wrote it (store version " + version +
           ", this game knows version " + std::to_string(kStoreVersion) + ")";
}

// Takes the store's lock (one game per store), opening the file, or creating it empty when
// nothing is there (SQLite makes a new store of an empty file). fd stays open while locked.
// A file that cannot be read, or that another game holds, is refused and left alone.
Check TakeLock(const fs::path& path, int& fd) {
    if (fd >= 0) ::close(fd);
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // A place where no file can be made: SQLite reports it when it tries.
        if (fd < 0) return {};
    }
    if (fd < 0)
        return {Verdict::Refused, std::string("it cannot be read (") + std::strerror(errno) + ")"};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        fd = -1;
        if (why == EWOULDBLOCK) return {Verdict::Refused, "the game is already running on it"};
        // A file system without locks: the store is used unlocked.
    }
    return {};
}

void ReleaseLock(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A sound store of a newer game is refused before it is opened for writing: reading it as an
// immutable file leaves no -wal or -shm file behind. Anything else (not a database, damaged)
// is left to the full checks.
Check NewerStore(const fs::path& path) {
    sqlite3* db = nullptr;
    Check check;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(FileUri(path, "?immutable=1").c_str(), &db, flags, nullptr) == SQLITE_OK) {
        std::vector<std::string> rows, version;
        std::string error;
        if (Query(db, "PRAGMA integrity_check", rows, error) == SQLITE_OK && rows.size() == 1 &&
            rows[0] == "ok" && Query(db, "PRAGMA user_version", version, error) == SQLITE_OK &&
            !version.empty() && std::atoll(version[0].c_str()) > kStoreVersion)
            check = {Verdict::Refused, NewerVersion(version[0])};
    }
    sqlite3_close(db);
    return check;
}

}  // namespace

struct SqlitePrefsBackend::Impl {
    enum class Mode { ReadWrite, ReadOnly };

    fs::path path;
    sqlite3* db = nullptr;
    int lockFd = -1;
    bool readOnly = false;
    bool created = false;
    Statement begin, commit, rollback, upsert, select, list;

    explicit Impl(fs::path storePath) : path(std::move(storePath)) {}
    ~Impl() {
        Close();
        ReleaseLock(lockFd);
    }

    void Close() {
        for (Statement* s : {&begin, &commit, &rollback, &upsert, &select, &list}) s->Finalize();
        if (db != nullptr) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Failure(std::string_view what) const {
        return Quoted(path) + ": " + std::string(what) + ": " + LastError(db);
    }

    // Opens, checks and prepares the store; the connection stays open only when Ok.
    Check Attach(Mode mode) {
        Close();
        readOnly = false;
        created = false;
        Check check = AttachChecked(mode);
        if (check.verdict != Verdict::Ok) {
            Close();
            return check;
        }
        readOnly = sqlite3_db_readonly(db, "main") == 1;
        if (!readOnly) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db, kWriteBusyTimeoutMs);
        return check;
    }

    Check AttachChecked(Mode mode) {
        std::string uri;
        int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
        if (mode == Mode::ReadWrite) {
            uri = FileUri(path, "");
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        } else {
            // Without a WAL file every committed value is in the main file, which can then be
            // read without the -shm file that a read-only directory keeps us from creating.
            uri = FileUri(path, Exists(WithSuffix(path, "-wal")) ? "?mode=ro" : "?immutable=1");
            flags |= SQLITE_OPEN_READONLY;
        }
        int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return Classify(rc, LastError(db));
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        // Until the store is known to be sound, closing must not fold the WAL into the file:
        // a damaged store is moved aside exactly as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::vector<std::string> rows;
        std::string error;
        rc = Query(db, "PRAGMA integrity_check", rows, error);
        if (rc != SQLITE_OK) return Classify(rc, error);
        if (rows.size() != 1 || rows[0] != "ok") {
            return {Verdict::Damaged, "integrity check failed: " +
                                          (rows.empty() ? std::string("no result") : rows[0])};
        }

        Check schema = CheckSchema();
        if (schema.verdict != Verdict::Ok) return schema;
        rc = Query(db, "PRAGMA user_version", rows, error);
        if (rc != SQLITE_OK) return Classify(rc, error);
        if (!created && !rows.empty() && std::atoll(rows[0].c_str()) > kStoreVersion) {
            return {Verdict::Refused, NewerVersion(rows[0])};
        }

        if (sqlite3_db_readonly(db, "main") != 1) {
            rc = Query(db, "PRAGMA journal_mode = WAL", rows, error);
            if (rc != SQLITE_OK) return Classify(rc, error);
            if (rows.empty() || rows[0] != "wal") {
                return {Verdict::Unavailable, "cannot use a WAL journal here"};
            }
            rc = Query(db, "PRAGMA synchronous = FULL", rows, error);
            if (rc != SQLITE_OK) return Classify(rc, error);
            if (created) {
                char* message = nullptr;
                rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, &message);
                if (rc != SQLITE_OK) {
                    std::string reason = message != nullptr ? message : LastError(db);
                    sqlite3_free(message);
                    if (sqlite3_get_autocommit(db) == 0) {
                        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                    }
                    return Classify(sqlite3_extended_errcode(db), "cannot create it: " + reason);
                }
            }
        } else if (created) {
            return {Verdict::NeedsReadOnly, "it is empty and read-only"};
        }
        return PrepareStatements();
    }

    // An empty database becomes a new store; anything else must hold our table as we made it.
    Check CheckSchema() {
        std::vector<std::string> rows;
        std::string error;
        int rc = Query(db, "SELECT count(*) FROM sqlite_schema", rows, error);
        if (rc != SQLITE_OK) return Classify(rc, error);
        if (!rows.empty() && rows[0] == "0") {
            created = true;
            return {};
        }
        rc = Query(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", rows,
                   error);
        if (rc != SQLITE_OK) return Classify(rc, error);
        if (rows.empty()) return {Verdict::Damaged, "wrong schema: no table prefs"};
        if (rows[0] != "table") return {Verdict::Damaged, "wrong schema: prefs is a " + rows[0]};
        rc = Query(db,
                   "SELECT name || ' ' || type || iif(pk, ' primary key', '') "
                   "FROM pragma_table_info('prefs') ORDER BY cid",
                   rows, error);
        if (rc != SQLITE_OK) return Classify(rc, error);
        const std::vector<std::string> expected = {"key TEXT primary key", "value "};
        if (rows != expected) {
            std::string columns;
            for (const std::string& row : rows) columns += (columns.empty() ? "" : ", ") + row;
            return {Verdict::Damaged, "wrong schema: table prefs has columns (" + columns +
                                          ") instead of (key TEXT primary key, value)"};
        }
        return {};
    }

    Check PrepareStatements() {
        const std::pair<Statement*, const char*> statements[] = {
            {&begin, "BEGIN IMMEDIATE"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
            {&upsert,
             "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
            {&select, "SELECT value FROM prefs WHERE key = ?1"},
            {&list, "SELECT key, value FROM prefs ORDER BY key COLLATE BINARY"},
        };
        for (const auto& [stmt, sql] : statements) {
            int rc = stmt->Prepare(db, sql);
            if (rc == SQLITE_ERROR) return {Verdict::Damaged, "wrong schema: " + LastError(db)};
            if (rc != SQLITE_OK) return Classify(rc, LastError(db));
        }
        return {};
    }

    // Steps a statement that returns no rows and resets it; the message is taken before the
    // reset so that it names this failure.
    bool StepDone(Statement& stmt, std::string& error) {
        int rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_DONE) error = LastError(db);
        sqlite3_reset(stmt.get());
        return rc == SQLITE_DONE;
    }

    template <typename BindValue>
    PrefsStatus Write(std::string_view key, BindValue bindValue) {
        if (db == nullptr) return PrefsStatus::Failure(Quoted(path) + ": store is closed");
        std::string error;
        if (!StepDone(begin, error)) return PrefsStatus::Failure(Quoted(path) + ": " + error);
        sqlite3_stmt* stmt = upsert.get();
        bool written = BindText(stmt, 1, key) == SQLITE_OK && bindValue(stmt) == SQLITE_OK;
        if (!written) error = LastError(db);
        written = written && StepDone(upsert, error);
        sqlite3_clear_bindings(stmt);
        if (written && StepDone(commit, error)) return PrefsStatus::Success();
        // Nothing of a failed write may stay: undo whatever the transaction holds.
        if (sqlite3_get_autocommit(db) == 0) {
            std::string ignored;
            StepDone(rollback, ignored);
        }
        return PrefsStatus::Failure(Quoted(path) + ": " + error);
    }
};

bool SqlitePrefsBackend::SetAside(const fs::path& path, std::string_view label, fs::path& aside,
                                  std::string& error, const std::function<void()>& step) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() != fs::file_type::regular) {
        error = status.type() == fs::file_type::directory ? "it is a directory, not a store file"
                                                          : "it is not a store file";
        return false;
    }
    int lock = -1;
    Check locked = TakeLock(path, lock);
    if (locked.verdict != Verdict::Ok) {
        error = locked.reason;
        return false;
    }
    const bool moved = MoveAside(path, label, aside, error, step);
    ReleaseLock(lock);
    return moved;
}

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::Open(const fs::path& path,
                                                             std::string* refusal) {
    auto impl = std::make_unique<Impl>(path);
    auto attempt = [&impl, &path]() -> Check {
        Check check = InspectLocation(path);
        if (check.verdict != Verdict::Ok) return check;
        check = TakeLock(path, impl->lockFd);
        if (check.verdict != Verdict::Ok) return check;
        check = NewerStore(path);
        if (check.verdict != Verdict::Ok) return check;
        check = impl->Attach(Impl::Mode::ReadWrite);
        if (check.verdict != Verdict::NeedsReadOnly) return check;
        if (!Exists(path)) return {Verdict::Unavailable, "cannot create it: " + check.reason};
        Check readOnly = impl->Attach(Impl::Mode::ReadOnly);
        if (readOnly.verdict == Verdict::NeedsReadOnly) {
            return {Verdict::Unavailable,
                    "cannot write it (" + check.reason + ") nor read it (" + readOnly.reason + ")"};
        }
        return readOnly;
    };

    Check check = attempt();
    if (check.verdict == Verdict::Damaged) {
        impl->Close();
        fs::path aside;
        std::string moveError;
        if (!MoveAside(path, "damaged", aside, moveError, {})) {
            Log::Error("Prefs store " + Quoted(path) + " is damaged (" + check.reason +
                       ") and could not be moved aside (" + moveError +
                       "); it is left untouched and progress of this session will not be saved");
            return nullptr;
        }
        Check fresh = attempt();
        if (fresh.verdict != Verdict::Ok) {
            Log::Error("Prefs store " + Quoted(path) + " is damaged (" + check.reason +
                       "); moved it to " + Quoted(aside) + " but cannot start a new store (" +
                       fresh.reason + "); progress of this session will not be saved");
            return nullptr;
        }
        Log::Error("Prefs store " + Quoted(path) + " is damaged (" + check.reason +
                   "); moved it to " + Quoted(aside) + " and started a new empty store");
    } else if (check.verdict == Verdict::Refused) {
        const std::string text = "Prefs store " + Quoted(path) + " is left alone: " + check.reason;
        if (refusal)
            *refusal = text;
        else
            Log::Error(text + "; progress of this session will not be saved");
        return nullptr;
    } else if (check.verdict != Verdict::Ok) {
        Log::Error("Prefs store " + Quoted(path) + " cannot be opened (" + check.reason +
                   "); progress of this session will not be saved");
        return nullptr;
    }
    if (impl->created) SyncDirectory(path.parent_path());
    return std::unique_ptr<SqlitePrefsBackend>(new SqlitePrefsBackend(std::move(impl)));
}

SqlitePrefsBackend::SqlitePrefsBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqlitePrefsBackend::~SqlitePrefsBackend() = default;

bool SqlitePrefsBackend::Has(std::string_view key) {
    return Get(key).has_value();
}

std::optional<PrefValue> SqlitePrefsBackend::Get(std::string_view key) {
    if (impl_->db == nullptr) return std::nullopt;
    sqlite3_stmt* stmt = impl_->select.get();
    std::optional<PrefValue> value;
    if (BindText(stmt, 1, key) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        value = ColumnValue(stmt, 0);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return value;
}

PrefsStatus SqlitePrefsBackend::SetInt(std::string_view key, std::int32_t value) {
    return impl_->Write(key,
                        [value](sqlite3_stmt* stmt) { return sqlite3_bind_int(stmt, 2, value); });
}

PrefsStatus SqlitePrefsBackend::SetString(std::string_view key, std::string_view value) {
    return impl_->Write(key, [value](sqlite3_stmt* stmt) { return BindText(stmt, 2, value); });
}

PrefsStatus SqlitePrefsBackend::List(std::vector<PrefEntry>& entries) {
    entries.clear();
    if (impl_->db == nullptr)
        return PrefsStatus::Failure(Quoted(impl_->path) + ": store is closed");
    sqlite3_stmt* stmt = impl_->list.get();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        entries.push_back({ColumnText(stmt, 0), ColumnValue(stmt, 1)});
    }
    PrefsStatus status = rc == SQLITE_DONE ? PrefsStatus::Success()
                                           : PrefsStatus::Failure(impl_->Failure("cannot read"));
    sqlite3_reset(stmt);
    if (!status.Ok()) entries.clear();
    return status;
}

void SqlitePrefsBackend::Close() {
    impl_->Close();
    ReleaseLock(impl_->lockFd);
}

const fs::path& SqlitePrefsBackend::Path() const {
    return impl_->path;
}

bool SqlitePrefsBackend::IsReadOnly() const {
    return impl_->readOnly;
}

}  // namespace rb
