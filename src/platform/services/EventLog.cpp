/*
 * Writes events as JSON lines to an append-only file that stays open between calls. Append passes
 * the entry to the watcher, then opens the file if needed, writes and flushes. A failure closes
 * the stream, so the next Append tries to open it again.
 */
#include "platform/services/EventLog.hpp"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Log.hpp"

namespace rb {

EventLog::EventLog(std::string path) : path_(std::move(path)) {}

EventLog::EventLog(std::string path, std::function<void(const EventLogEntry&)> watch)
    : path_(std::move(path)), watch_(std::move(watch)) {}

std::string EventLog::FormatLine(const EventLogEntry& entry) {
    nlohmann::ordered_json line;
    line["time"] = entry.time;
    line["service"] = entry.service;
    line["name"] = entry.name;
    auto params = nlohmann::ordered_json::array();
    for (const auto& [key, value] : entry.params) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            params.push_back({key, *number});
        else
            params.push_back({key, std::get<std::string>(value)});
    }
    line["params"] = std::move(params);
    if (entry.userId) line["user"] = *entry.userId;
    // Invalid UTF-8 in a name or value is replaced rather than thrown on: the event is kept.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool EventLog::Open() {
    if (out_.is_open() && out_.good()) return true;
    out_.close();
    // Closing a stream that is not open sets its fail bit, so the flags are cleared before the new
    // attempt.
    out_.clear();
    std::error_code ec;
    const std::filesystem::path file(path_);
    // The error code is not checked: if the folder cannot be created, the open below fails and
    // reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    out_.open(file, std::ios::out | std::ios::app | std::ios::binary);
    return out_.is_open();
}

void EventLog::Append(const EventLogEntry& entry) {
    if (watch_) watch_(entry);
    if (path_.empty()) return;
    bool written = false;
    if (Open()) {
        out_ << FormatLine(entry) << '\n';
        out_.flush();
        written = out_.good();
    }
    if (written) {
        failing_ = false;
        return;
    }
    out_.close();
    // Three failed appends in a row log one error; a success resets the flag, so a later failure
    // logs again.
    if (!failing_) {
        failing_ = true;
        Log::Error("event log: cannot write " + path_ + "; events are not recorded");
    }
}

}  // namespace rb
