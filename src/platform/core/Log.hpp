#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

/// Severity of a diagnostic log line.
enum class LogLevel { Info, Error };

/// One diagnostic line as it was written.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// The diagnostic log. Lines go to every registered sink; with no sink, errors go to stderr
/// and information lines are dropped. Safe to call from any thread: sinks are called under a
/// lock, one line at a time, in the order the lines were written.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    /// Writes an information line.
    static void Info(std::string_view text);
    /// Writes an error line.
    static void Error(std::string_view text);
    /// Writes a line of the given level.
    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink; returns an id for RemoveSink. Sinks live until removed.
    static int AddSink(Sink sink);
    /// Removes a sink added by AddSink. Unknown ids are ignored.
    static void RemoveSink(int id);
    /// Number of error lines written since the process started (for exit codes).
    static long ErrorCount();
};

/// Captures every log line written during its lifetime (tests, the bot's report).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every captured line, oldest first.
    std::vector<LogLine> Lines() const;
    /// Texts of the captured lines of one level.
    std::vector<std::string> Texts(LogLevel level) const;
    /// True when some captured line of the level equals text exactly.
    bool Has(LogLevel level, std::string_view text) const;
    /// Number of captured lines of the level equal to text.
    int Count(LogLevel level, std::string_view text) const;
    void Clear();

  private:
    struct State;
    std::shared_ptr<State> state_;
    int sinkId_ = -1;
};

}  // namespace rb
