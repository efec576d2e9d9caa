#pragma once

#include <fstream>
#include <functional>
#include <string>

#include "platform/services/EventLogEntry.hpp"

namespace rb {

/// The local event log: appends each event as one JSON line to a file, for the bot, tests and
/// developers to read back (see `EventLogReader`). Line shape:
///
///     {"time":12.5,"service":"design_analytics","name":"level_start","params":[["level",3]]}
///
/// `params` is an array of [key, value] pairs in the event's order; a value is a JSON integer
/// (32-bit) or string. `"user"` is added when a user id is set. Each line is flushed when
/// `Append` returns.
///
/// A log that cannot be written never stops the game: the first failed write writes one error
/// line to the diagnostic log and later events are dropped quietly; if writing works again the
/// log resumes (and a later failure is reported again). Game thread only.
class EventLog {
  public:
    /// Logs to `path` (parent folders are created when needed). An empty path keeps no log:
    /// events are dropped.
    explicit EventLog(std::string path);
    /// As above, and hands every appended entry to watch first (also when no file is kept), so
    /// a caller can count events as they happen without reading the file back.
    EventLog(std::string path, std::function<void(const EventLogEntry&)> watch);
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// Appends one line for `entry`.
    void Append(const EventLogEntry& entry);

    /// The file written to (empty when no log is kept).
    const std::string& Path() const { return path_; }

    /// Formats `entry` as its log line, without the line break.
    static std::string FormatLine(const EventLogEntry& entry);

  private:
    bool Open();

    std::string path_;
    std::function<void(const EventLogEntry&)> watch_;
    std::ofstream out_;
    bool failing_ = false;
};

}  // namespace rb
