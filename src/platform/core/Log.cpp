/*
 * Delivers each log line to the registered sinks through one process-wide registry, which also
 * counts errors. Info and Error both pass through Write, which holds the registry mutex while it
 * calls the sinks. A LogCapture is itself a sink: it registers in its constructor, collects lines
 * under its own mutex and unregisters in its destructor. While one exists, errors do not fall back
 * to stderr.
 */
#include "platform/core/Log.hpp"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace rb {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::atomic<long> errors{0};
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

// Sinks run in ascending id order with the mutex held, so a sink must not call Write, AddSink or
// RemoveSink: std::mutex is not recursive.
void Log::Write(LogLevel level, std::string_view text) {
    Registry& reg = Reg();
    if (level == LogLevel::Error) reg.errors.fetch_add(1);
    // The copy gives the text the terminating null that %s needs below.
    LogLine line{level, std::string(text)};
    std::lock_guard lock(reg.mutex);
    if (reg.sinks.empty()) {
        if (level == LogLevel::Error) std::fprintf(stderr, "error: %s\n", line.text.c_str());
        return;
    }
    for (auto& [id, sink] : reg.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    int id = reg.nextId++;
    reg.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    reg.sinks.erase(id);
}

long Log::ErrorCount() {
    return Reg().errors.load();
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // The sink captures the shared state and not this, so it never reaches into the LogCapture
    // object itself.
    auto state = state_;
    sinkId_ = Log::AddSink([state](const LogLine& line) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId_);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    std::lock_guard lock(state_->mutex);
    for (const auto& l : state_->lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    std::lock_guard lock(state_->mutex);
    for (const auto& l : state_->lines)
        if (l.level == level && l.text == text) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace rb
