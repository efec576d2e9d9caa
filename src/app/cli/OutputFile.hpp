#pragma once

#include <optional>
#include <string>

namespace rb {

/// A path the user named for the program to write (an event log, a recording), opened so that
/// nothing standing there is lost:
/// - a regular file, or nothing yet (missing folders are made): the output goes to a new file
///   beside it (same folder, owner-only until committed) that Commit renames over the path, so a
///   run that fails or is interrupted leaves the old file as it was; a symbolic link is followed
///   and its target replaced, the link itself stays;
/// - /dev/null, a FIFO or a terminal: written through directly, never removed or renamed;
/// - a directory, or anything else (a disk device, a socket): refused with the reason.
/// What the program did not create is never removed.
class OutputFile {
  public:
    /// Prepares writing path; nothing, with the reason in *error, when it cannot be written.
    static std::optional<OutputFile> Open(const std::string& path, std::string* error);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    /// Removes the file written beside when it was not committed.
    ~OutputFile();

    /// The file to write now: the one beside, or the path itself when written through.
    const std::string& WritePath() const { return writePath_; }
    /// Puts what was written in place (synced, then renamed over the path); false with *error
    /// set when it cannot, the file beside then removed and the path left as it was.
    bool Commit(std::string* error);
    /// Drops what was written beside; the path stays as it was.
    void Discard();

  private:
    OutputFile() = default;

    std::string target_;     // the path the user named (a link resolved to its target)
    std::string writePath_;  // where the output goes
    bool beside_ = false;    // writePath_ is our own file next to target_
    unsigned mode_ = 0;      // permissions the committed file gets
};

}  // namespace rb
