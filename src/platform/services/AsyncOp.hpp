#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace rb {

/// The shared state of an asynchronous service operation that yields a `T`. A service returns
/// it as `std::shared_ptr<AsyncOp<T>>` and completes it later from a task pumped by the
/// `GameThreadQueue`, so `IsDone()` turns true and the `OnDone` callbacks run on the game thread,
/// never inside the call that started the operation. Game code may poll `IsDone()` frame by frame
/// or register a callback. Not thread-safe: game thread only.
template <typename T>
class AsyncOp {
  public:
    /// True once the operation has completed; from then on `Result()` is valid.
    bool IsDone() const { return result_.has_value(); }

    /// The operation's result. Only valid once `IsDone()` is true.
    const T& Result() const {
        assert(result_.has_value());
        return *result_;
    }

    /// Registers a callback run once with the result when the operation completes, after the
    /// callbacks registered before it. If the operation is already done, the callback runs at
    /// once, inside this call.
    void OnDone(std::function<void(const T&)> callback) {
        if (!callback) return;
        if (result_) {
            callback(*result_);
            return;
        }
        callbacks_.push_back(std::move(callback));
    }

    /// Completes the operation (called by the service, on the game thread). A second completion
    /// is ignored: an operation completes once.
    void Complete(T result) {
        if (result_) return;
        result_ = std::move(result);
        auto callbacks = std::move(callbacks_);
        callbacks_.clear();
        for (auto& callback : callbacks) callback(*result_);
    }

  private:
    std::optional<T> result_;
    std::vector<std::function<void(const T&)>> callbacks_;
};

}  // namespace rb
