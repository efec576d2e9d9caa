#include "platform/time/Routine.hpp"

#include "platform/time/Clock.hpp"

namespace rb {

WaitAwaiter WaitSeconds(double seconds) {
    // The start time is taken when the wait begins: the first readiness check records it.
    auto due = std::make_shared<double>(-1.0);
    return WaitAwaiter{[due, seconds](const Clock& c) {
        if (*due < 0) *due = c.Time() + seconds;
        return c.Time() + 1e-9 >= *due;
    }};
}

WaitAwaiter NextFrame() {
    auto frame = std::make_shared<std::uint64_t>(0);
    return WaitAwaiter{[frame](const Clock& c) {
        if (*frame == 0) {
            *frame = c.FrameCount();
            return false;
        }
        return c.FrameCount() > *frame;
    }};
}

WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return WaitAwaiter{[pred = std::move(pred)](const Clock&) { return pred(); }};
}

Routine::NestedAwaiter Routine::operator co_await() && {
    return NestedAwaiter{std::move(*this)};
}

bool Routine::NestedAwaiter::await_suspend(Routine::Handle parent) {
    Handle h = child.GetHandle();
    h.promise().clock = parent.promise().clock;
    h.resume();
    if (h.done() && !h.promise().error) return false;
    // The parent now owns the child and waits for it; the scene resumes the deepest child.
    parent.promise().child = std::exchange(child.h_, {});
    parent.promise().ready = nullptr;
    return true;
}

}  // namespace rb
