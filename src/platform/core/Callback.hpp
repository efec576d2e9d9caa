#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.hpp"

namespace rb {

/// A multicast callback without arguments. Raising calls the subscribers in subscription order;
/// raising an empty one does nothing. A subscriber whose owner has been destroyed is skipped and
/// dropped. Subscribers added while raising are first called by the next raise. A copy of a
/// Callback starts empty: subscriptions belong to the instance they were made on.
class Callback {
  public:
    Callback() = default;
    Callback(const Callback&) {}
    Callback& operator=(const Callback&) { return *this; }

    /// Subscribes fn, owned by owner: once owner is destroyed, fn is never called again.
    void Subscribe(const Object& owner, std::function<void()> fn) {
        subs_.push_back({std::weak_ptr<char>(owner.Life()), true, std::move(fn)});
    }
    /// Subscribes fn with no owner; it stays until Clear().
    void Subscribe(std::function<void()> fn) { subs_.push_back({{}, false, std::move(fn)}); }
    /// Calls every live subscriber in subscription order. An exception from one subscriber is
    /// reported on the error log and the rest are still called.
    void Raise();
    void Clear() { subs_.clear(); }
    /// Number of subscribers whose owner is still alive.
    size_t Count() const;

  private:
    struct Sub {
        std::weak_ptr<char> owner;
        bool owned = false;
        std::function<void()> fn;
    };
    std::vector<Sub> subs_;
};

}  // namespace rb
