#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rb {

/// A multicast service callback with arguments: an ordered list of listeners, called in
/// subscription order. Raising one without listeners does nothing. Services raise their events
/// only from tasks pumped by the `GameThreadQueue`, so listeners run on the game thread.
///
/// Game thread only. A listener removed while the event is being raised is not called afterwards; a
/// listener added while it is being raised is first called at the next raise.
template <typename... Args>
class ServiceEvent {
  public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener at the end of the list. Returns an id for `Unsubscribe`, never 0.
    /// The listener stays until unsubscribed or until the event is destroyed.
    int Subscribe(Listener listener) { return Add(std::move(listener), {}, false); }

    /// Adds a listener that lives only as long as `owner`: once `owner` has expired the listener
    /// is skipped and dropped. Returns an id for `Unsubscribe`, never 0.
    int Subscribe(std::weak_ptr<const void> owner, Listener listener) {
        return Add(std::move(listener), std::move(owner), true);
    }

    /// Removes the listener with this id. Unknown ids are ignored.
    void Unsubscribe(int id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                slots_.erase(it);
                return;
            }
        }
    }

    /// Calls every listener in subscription order with the given arguments.
    void Raise(Args... args) {
        auto snapshot = slots_;
        for (auto& slot : snapshot) {
            if (slot->removed) continue;
            if (slot->guarded && slot->owner.expired()) {
                Unsubscribe(slot->id);
                continue;
            }
            slot->listener(args...);
        }
    }

    /// Number of listeners currently subscribed.
    std::size_t Count() const { return slots_.size(); }

  private:
    struct Slot {
        int id = 0;
        Listener listener;
        std::weak_ptr<const void> owner;
        bool guarded = false;
        bool removed = false;
    };

    int Add(Listener listener, std::weak_ptr<const void> owner, bool guarded) {
        if (!listener) return 0;
        auto slot = std::make_shared<Slot>();
        slot->id = nextId_++;
        slot->listener = std::move(listener);
        slot->owner = std::move(owner);
        slot->guarded = guarded;
        slots_.push_back(slot);
        return slot->id;
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int nextId_ = 1;
};

}  // namespace rb
