#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/core/Math.hpp"
#include "platform/input/InputEvent.hpp"
#include "platform/input/InputScript.hpp"

namespace rb {

/// Records the input a scene applied, frame by frame, as an InputScript: in memory, and when
/// given a path also into that file as it goes (one line per event, flushed at the end of each
/// frame's input phase), so a run that dies still leaves a readable recording. Attach it with
/// Input::StartRecording; the file is completed when the recorder is destroyed.
class InputRecorder {
  public:
    /// Records in memory only.
    InputRecorder();
    /// Records in memory and into the file at path (created or truncated). Check Ok().
    explicit InputRecorder(const std::string& path);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// False when the file could not be opened or written; Error() says why. Recording in
    /// memory goes on regardless.
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    /// Called by Input: the start (screen size), each applied event, the real length of a
    /// frame (stored only when it changes) and the end of a frame's input phase.
    void Begin(Vec2 screen);
    void Record(std::uint64_t frame, const InputEvent& event);
    void RecordDelta(std::uint64_t frame, double seconds);
    void EndFrame();

    /// Everything recorded so far.
    const InputScript& Script() const { return script_; }

  private:
    void Line(const std::string& line);
    InputScript script_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    bool begun_ = false;
    bool first_ = true;
    std::optional<double> lastDelta_;
};

}  // namespace rb
