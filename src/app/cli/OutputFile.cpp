/*
 * Lets output go to a temporary file that is swapped in at the end. Open sorts the path by what
 * stands there and picks either the path itself or a new file beside the target; the caller writes
 * to that, then calls Commit, which sets permissions, syncs and renames. The beside_ flag records
 * that a temporary file is still owned, and Commit, Discard, the moves and the destructor all go
 * by it.
 */
#include "app/cli/OutputFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace rb {
namespace {

namespace fs = std::filesystem;

std::string Reason(const std::string& path, const std::string& why) {
    return "cannot write " + path + ": " + why;
}

// True for a character device that is safe to write through: the null device or a terminal.
bool WritableThrough(const std::string& path, const struct stat& st) {
    struct stat null {};
    // Comparing device numbers instead of names also recognises the null device under another
    // path.
    if (::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && st.st_rdev == null.st_rdev)
        return true;
    // O_NOCTTY keeps a terminal from becoming the controlling one, and O_NONBLOCK keeps the open
    // from waiting on the device.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool tty = ::isatty(fd) == 1;
    ::close(fd);
    return tty;
}

// A rename is sure to last through a crash only once the folder is synced too; failure is ignored
// because the new file is already in place.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The umask can be read only by setting it, so it is put back at once; a mask of 022 gives 0644.
unsigned DefaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

std::optional<OutputFile> OutputFile::Open(const std::string& path, std::string* error) {
    std::string scratch;
    if (!error) error = &scratch;
    if (path.empty()) {
        *error = "no file named";
        return std::nullopt;
    }
    OutputFile out;
    out.target_ = path;
    out.mode_ = DefaultMode();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            *error = Reason(path, "it is a directory");
            return std::nullopt;
        }
        if (S_ISFIFO(st.st_mode) || (S_ISCHR(st.st_mode) && WritableThrough(path, st))) {
            // Here beside_ stays false, so Commit succeeds without a rename and nothing is
            // unlinked.
            out.writePath_ = path;
            return out;
        }
        if (!S_ISREG(st.st_mode)) {
            *error = Reason(path, "it is not a regular file, a FIFO or a terminal");
            return std::nullopt;
        }
        // A link is followed: the file it names is replaced, the link stays.
        std::error_code ec;
        const fs::path real = fs::canonical(path, ec);
        if (ec) {
            *error = Reason(path, ec.message());
            return std::nullopt;
        }
        out.target_ = real.string();
        out.mode_ = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        *error = Reason(path, std::strerror(errno));
        return std::nullopt;
    } else if (::lstat(path.c_str(), &st) == 0) {
        // A link to nothing: writing "beside" would replace the link itself.
        *error = Reason(path, "it is a symbolic link to nothing");
        return std::nullopt;
    }
    const fs::path target(out.target_);
    const fs::path dir = target.parent_path();
    // Missing folders on the way are made, as for any output file.
    std::error_code made;
    if (!dir.empty()) fs::create_directories(dir, made);
    // A rename cannot cross file systems, hence the same folder; out/run.log gives
    // out/.run.log.partial- plus six characters that mkstemp fills in.
    std::string pattern = (dir / ("." + target.filename().string() + ".partial-XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        *error = Reason(path, std::strerror(errno));
        return std::nullopt;
    }
    ::close(fd);
    out.writePath_ = pattern;
    out.beside_ = true;
    return out;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)),
      writePath_(std::move(other.writePath_)),
      beside_(std::exchange(other.beside_, false)),
      mode_(other.mode_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        // Removes this object's own pending file before its path is overwritten and lost.
        Discard();
        target_ = std::move(other.target_);
        writePath_ = std::move(other.writePath_);
        beside_ = std::exchange(other.beside_, false);
        mode_ = other.mode_;
    }
    return *this;
}

OutputFile::~OutputFile() {
    Discard();
}

bool OutputFile::Commit(std::string* error) {
    if (!beside_) return true;
    std::string why;
    const int fd = ::open(writePath_.c_str(), O_RDONLY | O_CLOEXEC);
    // The file from mkstemp is owner-only, so the final mode is set here; syncing before the
    // rename keeps a crash from leaving the name on unwritten data.
    if (fd < 0 || ::fchmod(fd, mode_) != 0 || ::fsync(fd) != 0) why = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    if (why.empty() && ::rename(writePath_.c_str(), target_.c_str()) != 0)
        why = std::strerror(errno);
    if (!why.empty()) {
        if (error) *error = Reason(target_, why);
        Discard();
        return false;
    }
    // The temporary name is gone after the rename, so there is nothing left for the destructor to
    // unlink.
    beside_ = false;
    SyncFolder(fs::path(target_).parent_path());
    return true;
}

void OutputFile::Discard() {
    if (!beside_) return;
    ::unlink(writePath_.c_str());
    beside_ = false;
}

}  // namespace rb
