#pragma once
// Disk faults under SQLite: a VFS in front of the real one that, once switched on, answers as a
// read-only or a full file system would. While an object lives it is SQLite's default VFS, so
// every store opened meanwhile goes through it.

#include <sqlite3.h>

namespace rb::test {

/// Faults a file system can show to SQLite.
enum class DiskFault {
    None,
    /// Remounted read-only: writes fail (EROFS) and no new file can be created.
    ReadOnly,
    /// No space left: writes that would grow a file fail (ENOSPC).
    Full,
};

/// The fault VFS; one object at a time (it replaces the process's default VFS while it lives).
class FaultyDisk {
  public:
    FaultyDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "faulty-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        Methods();
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    /// The fault shown from now on, to files already open as well as to new ones.
    DiskFault fault = DiskFault::None;
    /// Writes refused so far.
    int refused = 0;

  private:
    // Our part of an open file; the real VFS's file follows it in the same block.
    struct File {
        sqlite3_file base;
        FaultyDisk* disk;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->Real(); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
        File* ours = Of(file);
        ours->base.pMethods = nullptr;
        ours->disk = disk;
        int exists = 1;
        if (name && (flags & SQLITE_OPEN_CREATE))
            disk->real_->xAccess(disk->real_, name, SQLITE_ACCESS_EXISTS, &exists);
        if (disk->fault == DiskFault::ReadOnly && !exists) {
            ++disk->refused;
            return SQLITE_CANTOPEN;
        }
        const int rc = disk->real_->xOpen(disk->real_, name, ours->Real(), flags, outFlags);
        // SQLite closes a file only when it has methods: the real file's, through ours.
        if (ours->Real()->pMethods) ours->base.pMethods = &disk->methods_;
        return rc;
    }

    // Forwards every method to the real file, failing the ones that change it under a fault.
    void Methods() {
        methods_.iVersion = 3;
        methods_.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        methods_.xRead = [](sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), data, n, at);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
            if (const int rc = Refused(f, SQLITE_IOERR_WRITE)) return rc;
            return Real(f)->pMethods->xWrite(Real(f), data, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            if (const int rc = Refused(f, SQLITE_IOERR_TRUNCATE)) return rc;
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int level) {
            return Real(f)->pMethods->xLock(Real(f), level);
        };
        methods_.xUnlock = [](sqlite3_file* f, int level) {
            return Real(f)->pMethods->xUnlock(Real(f), level);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) {
            return Real(f)->pMethods->xSectorSize(Real(f));
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend,
                              void volatile** out) {
            return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
        };
        methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
        };
        methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
        };
        methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
            // No memory-mapped pages: every change goes through xWrite.
            *out = nullptr;
            (void)f, (void)at, (void)n;
            return SQLITE_OK;
        };
        methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* page) {
            (void)f, (void)at, (void)page;
            return SQLITE_OK;
        };
    }

    // The error a change gets under the current fault, or 0 when it may go ahead.
    static int Refused(sqlite3_file* f, int readOnlyCode) {
        FaultyDisk* disk = Of(f)->disk;
        if (disk->fault == DiskFault::None) return 0;
        ++disk->refused;
        return disk->fault == DiskFault::Full ? SQLITE_FULL : readOnlyCode;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

}  // namespace rb::test
