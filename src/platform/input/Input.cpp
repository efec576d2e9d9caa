/*
 * Turns front-end calls and script entries into pointer state that holds still for a whole frame.
 * Calls only queue events, except for a screen size set before the first frame; EarlyFrame then
 * clears the one-frame flags, queues the script entries that are due and applies the queue from
 * the front. The first event that has to wait stops the loop and holds back everything behind it,
 * so events take effect in the order they came. The recorder sees an event only once it is
 * applied.
 */
#include "platform/input/Input.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/input/InputRecorder.hpp"
#include "platform/input/PointerCover.hpp"

namespace rb {

Input::Input(Scene& scene) : screen_(scene.System<Screen>()) {}
// Defined here because destroying recorder_ needs the complete InputRecorder, which the header
// only declares.
Input::~Input() = default;

bool Input::Valid(const InputEvent& e) const {
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) return false;
    if (e.kind == InputEvent::Kind::ScreenSize)
        return e.position.x >= 1 && e.position.y >= 1 && e.position.x <= 65536 &&
               e.position.y <= 65536;
    return true;
}

void Input::Queue(const InputEvent& e) {
    if (!Valid(e)) {
        Log::Error(e.kind == InputEvent::Kind::ScreenSize
                       ? "Input: ignored a screen size that is not from 1 to 65536 pixels"
                       : "Input: ignored a pointer position that is not a finite number");
        return;
    }
    // Moves between two other events only matter by their last position.
    if (e.kind == InputEvent::Kind::PointerMove && !queue_.empty() &&
        queue_.back().kind == InputEvent::Kind::PointerMove) {
        // Down, move, move, up therefore takes three places, not four. This runs before the limit
        // check, so a full queue that ends in a move still follows the pointer.
        queue_.back() = e;
        return;
    }
    if (queue_.size() >= kMaxQueued) {
        if (!reportedOverflow_) Log::Error("Input: too many events waiting; dropping new ones");
        // Stays set until EarlyFrame empties the queue, so one long jam logs a single line.
        reportedOverflow_ = true;
        return;
    }
    queue_.push_back(e);
}

void Input::PointerDown(float x, float y) {
    Queue({InputEvent::Kind::PointerDown, {x, y}, false});
}
void Input::PointerMove(float x, float y) {
    Queue({InputEvent::Kind::PointerMove, {x, y}, false});
}
void Input::PointerUp(float x, float y) {
    Queue({InputEvent::Kind::PointerUp, {x, y}, false});
}
void Input::SetFocus(bool focused) {
    Queue({InputEvent::Kind::Focus, {}, focused});
}
void Input::SetPaused(bool paused) {
    Queue({InputEvent::Kind::Pause, {}, paused});
}

void Input::SetScreenSize(float width, float height) {
    InputEvent e{InputEvent::Kind::ScreenSize, {width, height}, false};
    if (started_) {
        Queue(e);
    } else if (Valid(e)) {
        screen_.SetSize(e.position);
    } else {
        Log::Error("Input: ignored a screen size that is not from 1 to 65536 pixels");
    }
}

void Input::Play(InputScript script) {
    if (script.screen) SetScreenSize(script.screen->x, script.screen->y);
    // The screen size is read above, before script is moved from.
    script_ = std::make_unique<InputScript>(std::move(script));
    next_ = 0;
}

void Input::StartRecording(std::unique_ptr<InputRecorder> recorder) {
    recorder_ = std::move(recorder);
}

std::unique_ptr<InputRecorder> Input::StopRecording() {
    return std::move(recorder_);
}

// Wait must leave the event's effect undone, since the same event is applied again next frame.
// Transition is shared by the whole frame and set by the first press or release: with down, up,
// down queued before frame 10, they apply in frames 10, 11 and 12.
Input::Outcome Input::Apply(Scene& scene, const InputEvent& e, bool& transition) {
    // A release forced by losing focus or pausing; waits like any release.
    auto forceRelease = [&]() {
        onCover_ = false;
        if (!held_) return true;
        if (transition) return false;
        held_ = false;
        released_ = true;
        transition = true;
        return true;
    };
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            if (onCover_) break;
            if (!held_) {
                // The cover is asked before the wait check, so a press it declines may be offered
                // to it again next frame.
                if (cover_ && cover_->TakePress(e.position, screen_.Size())) {
                    onCover_ = true;
                    break;
                }
                if (transition) return Outcome::Wait;
                held_ = pressed_ = transition = true;
            }
            position_ = e.position;
            break;
        case InputEvent::Kind::PointerUp:
            if (onCover_) {
                onCover_ = false;
                break;
            }
            if (held_) {
                if (transition) return Outcome::Wait;
                held_ = false;
                released_ = transition = true;
            }
            position_ = e.position;
            break;
        case InputEvent::Kind::PointerMove:
            if (!onCover_) position_ = e.position;
            break;
        case InputEvent::Kind::ScreenSize:
            screen_.SetSize(e.position);
            break;
        case InputEvent::Kind::Focus:
            // Returning before focused_ changes delays the notice along with the release, so
            // handlers run when the pointer is no longer held.
            if (!e.flag && !forceRelease()) return Outcome::Wait;
            if (focused_ != e.flag) {
                focused_ = e.flag;
                scene.SendApplicationFocus(e.flag);
            }
            break;
        case InputEvent::Kind::Pause:
            if (e.flag && !forceRelease()) return Outcome::Wait;
            if (paused_ != e.flag) {
                paused_ = e.flag;
                scene.SendApplicationPause(e.flag);
            }
            break;
    }
    return Outcome::Applied;
}

void Input::EarlyFrame(Scene& scene) {
    started_ = true;
    const Clock& clock = scene.GetClock();
    const std::uint64_t frame = clock.FrameCount();
    pressed_ = released_ = false;
    if (recorder_) {
        // Called every frame, but only the first call counts; it must come before anything is
        // recorded, as it writes the header.
        recorder_->Begin(screen_.Size());
        recorder_->RecordDelta(frame, clock.UnscaledDeltaTime());
    }
    if (script_) {
        for (; next_ < script_->entries.size(); ++next_) {
            const InputScript::Entry& entry = script_->entries[next_];
            // The tolerance absorbs rounding in summed time: ten steps of 0.1 add up to just under
            // 1.0, yet an entry at 1.0 is due.
            bool due =
                entry.frame ? *entry.frame <= frame : clock.UnscaledTime() + 1e-9 >= entry.time;
            // Entries are taken strictly in file order, so one that is not due holds back later
            // ones even if their frame has come.
            if (!due) break;
            Queue(entry.event);
        }
    }
    bool transition = false;
    std::size_t applied = 0;
    // Index loop: focus and pause handlers may queue more events meanwhile.
    for (; applied < queue_.size(); ++applied) {
        // A copy, because a handler run by Apply can queue events and reallocate queue_.
        InputEvent e = queue_[applied];
        if (Apply(scene, e, transition) == Outcome::Wait) break;
        // Stored under the frame it took effect in, not the one it arrived in, so waits are
        // already resolved in the recording.
        if (recorder_) recorder_->Record(frame, e);
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
    if (queue_.empty()) reportedOverflow_ = false;
    if (recorder_) recorder_->EndFrame();
}

}  // namespace rb
