#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/EventLogEntry.hpp"

namespace rb {

/// What reading an event log gave: the entries of every well-formed line, oldest first, and one
/// message per line that could not be read ("line N: ...").
struct EventLogContents {
    /// The events read, oldest first.
    std::vector<EventLogEntry> entries;
    /// One message per line that could not be read.
    std::vector<std::string> errors;
};

/// Reads the lines written by `EventLog` back into entries (tests and the bot use it).
class EventLogReader {
  public:
    /// Parses one log line; nullopt when it is not a well-formed event line.
    static std::optional<EventLogEntry> ParseLine(std::string_view line);

    /// Parses a whole log text. Blank lines are skipped; a bad line (for example one cut short
    /// when the game was killed mid-write) is reported and skipped, the others are kept.
    static EventLogContents Parse(std::string_view text);

    /// Reads and parses the file at `path`; a missing or unreadable file gives one error.
    static EventLogContents ReadFile(const std::string& path);
};

}  // namespace rb
