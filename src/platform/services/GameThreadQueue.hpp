#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace rb {

/// Delivers work to the game thread. Any thread may post; the game thread runs the posted work
/// when it pumps, in post order. Every service callback reaches the game through such a queue, so
/// a callback never runs inside the call that requested it, nor on another thread.
class GameThreadQueue {
  public:
    using Task = std::function<void()>;

    GameThreadQueue() = default;
    GameThreadQueue(const GameThreadQueue&) = delete;
    GameThreadQueue& operator=(const GameThreadQueue&) = delete;

    /// Queues a task for the next `Pump()`. Safe from any thread, including from inside a task
    /// being pumped (such a task runs at the following pump, not the current one).
    void Post(Task task);

    /// Queues a task that runs only if `owner` is still alive when it is pumped; a service posts
    /// with its own lifetime token so a task never touches a destroyed service.
    void Post(std::weak_ptr<const void> owner, Task task);

    /// Runs, on the calling thread, every task posted before this call began, oldest first.
    /// Called once per frame by the frame loop on the game thread. If a task throws, the tasks
    /// not yet run stay queued (ahead of newer ones) and the exception propagates.
    /// Returns the number of tasks run.
    std::size_t Pump();

    /// Number of tasks waiting for the next pump. Safe from any thread.
    std::size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace rb
