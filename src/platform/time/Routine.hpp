#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace rb {

class Clock;

/// A resumable routine: a C++20 coroutine owned by a component and resumed by its scene once per
/// frame, after the delayed calls. Inside, `co_await WaitSeconds(t)` waits t seconds of game
/// time, `co_await NextFrame()` waits one frame, `co_await WaitUntil(pred)` waits until pred()
/// is true, and `co_await Await(op)` waits for an asynchronous operation (anything with
/// IsDone() and Result()) and yields its result. `co_await OtherRoutine()` runs a nested routine
/// to its end. A routine stops, destroyed at its current wait, when its owner is destroyed or
/// its owner's object stops being active in hierarchy.
class Routine {
  public:
    struct promise_type {
        /// Checked by the scene each frame; the routine resumes when it returns true.
        std::function<bool(const Clock&)> ready;
        std::exception_ptr error;
        /// A nested routine this one waits for; owned, destroyed with this frame.
        std::coroutine_handle<promise_type> child;
        const Clock* clock = nullptr;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type() {
            if (child) child.destroy();
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    Handle GetHandle() const { return h_; }

    /// Lets a routine wait for a nested routine: the nested one runs at once to its first wait
    /// and is resumed by the scene each frame like its parent; the parent resumes after it ends.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

  private:
    void Destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Internal: the awaiter that parks a routine until `ready` holds.
struct WaitAwaiter {
    std::function<bool(const Clock&)> ready;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().ready = std::move(ready);
        // The first check records when the wait began (its start time or frame).
        if (h.promise().clock) h.promise().ready(*h.promise().clock);
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of game time, counted from the moment of the wait.
WaitAwaiter WaitSeconds(double seconds);
/// Waits until the next frame.
WaitAwaiter NextFrame();
/// Waits until pred() is true (checked once per frame).
WaitAwaiter WaitUntil(std::function<bool()> pred);

/// Waits for an asynchronous operation and gives its Result().
template <class Op>
auto Await(Op op) {
    struct Awaiter {
        Op op;
        bool await_ready() const { return op.IsDone(); }
        void await_suspend(Routine::Handle h) {
            Op copy = op;
            h.promise().ready = [copy](const Clock&) { return copy.IsDone(); };
        }
        // Result() of the finished operation.
        auto await_resume() { return op.Result(); }
    };
    return Awaiter{std::move(op)};
}

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Valid() || child.Done(); }
    /// Runs the child to its first wait; returns false (parent goes on at once) if it ended.
    bool await_suspend(Routine::Handle parent);
    void await_resume() const noexcept {}
};

}  // namespace rb
