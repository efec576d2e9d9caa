/*
 * Keeps a growing script in memory and mirrors each piece to an optional file. The header must
 * come first, then comma-separated lines, and the destructor closes the list. A failed open leaves
 * file_ null, which skips the file work while memory recording goes on.
 */
#include "platform/input/InputRecorder.hpp"

namespace rb {

InputRecorder::InputRecorder() = default;

InputRecorder::InputRecorder(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) error_ = path + ": cannot create the recording";
}

InputRecorder::~InputRecorder() {
    if (!file_) return;
    // Without a recorded frame the header is still missing, and the closing brackets alone would
    // not be JSON.
    if (!begun_) Begin(script_.screen.value_or(Vec2{390, 844}));
    std::fputs("]}\n", file_);
    std::fclose(file_);
}

void InputRecorder::Line(const std::string& line) {
    if (!file_) return;
    // The comma leads its line, so a file cut after any complete line needs only "]}" to be valid.
    std::string text = (first_ ? "" : ",") + line + "\n";
    first_ = false;
    if (std::fputs(text.c_str(), file_) < 0 && error_.empty())
        error_ = path_ + ": cannot write the recording";
}

void InputRecorder::Begin(Vec2 screen) {
    if (begun_) return;
    begun_ = true;
    script_.screen = screen;
    if (file_) {
        std::string header = InputScript::HeaderLine(screen) + "\n";
        if (std::fputs(header.c_str(), file_) < 0) error_ = path_ + ": cannot write the recording";
    }
}

void InputRecorder::Record(std::uint64_t frame, const InputEvent& event) {
    script_.entries.push_back({frame, 0, event});
    Line(InputScript::EventLine(frame, event));
}

void InputRecorder::RecordDelta(std::uint64_t frame, double seconds) {
    // A missing delta means the previous length still holds.
    if (lastDelta_ && *lastDelta_ == seconds) return;
    lastDelta_ = seconds;
    script_.deltas.push_back({frame, seconds});
    Line(InputScript::DeltaLine(frame, seconds));
}

void InputRecorder::EndFrame() {
    if (file_ && std::fflush(file_) != 0 && error_.empty())
        error_ = path_ + ": cannot write the recording";
}

}  // namespace rb
