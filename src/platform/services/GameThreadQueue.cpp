/*
 * Collects tasks under a mutex and runs them in batches on the thread that pumps.
 */
#include "platform/services/GameThreadQueue.hpp"

#include <utility>

namespace rb {

void GameThreadQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void GameThreadQueue::Post(std::weak_ptr<const void> owner, Task task) {
    // Tested here because the wrapper lambda below is never empty, so the other overload could not
    // catch it.
    if (!task) return;
    Post([owner = std::move(owner), task = std::move(task)] {
        if (!owner.expired()) task();
    });
}

std::size_t GameThreadQueue::Pump() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the batch under the lock but running it unlocked lets a task call `Post` without
        // deadlock.
        batch.swap(tasks_);
    }
    std::size_t next = 0;
    // Puts back whatever a throwing task left unrun, ahead of the tasks posted meanwhile.
    struct Requeue {
        GameThreadQueue& queue;
        std::vector<Task>& batch;
        std::size_t& next;
        ~Requeue() {
            if (next >= batch.size()) return;
            std::lock_guard lock(queue.mutex_);
            queue.tasks_.insert(queue.tasks_.begin(),
                                std::make_move_iterator(batch.begin() + static_cast<long>(next)),
                                std::make_move_iterator(batch.end()));
        }
    } requeue{*this, batch, next};
    while (next < batch.size()) {
        Task task = std::move(batch[next]);
        // Advanced before the call, so a task that throws is not run again: if the second of three
        // throws, `next` is 2 and only the third goes back.
        ++next;
        task();
    }
    return next;
}

std::size_t GameThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace rb
