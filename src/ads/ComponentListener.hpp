#pragma once

#include <memory>

#include "platform/core/Scene.hpp"
#include "platform/services/ServiceEvent.hpp"

namespace rb {

/// Connects a service event to a component's handler for as long as the component lives.
class ComponentListener {
  public:
    /// Subscribes handler; a handler that throws is logged with the component's class and the
    /// callback's name, and the other listeners still run.
    template <class C, class... Args>
    static void Listen(ServiceEvent<Args...>& event, C* self, const char* name,
                       void (C::*handler)(Args...)) {
        event.Subscribe(std::weak_ptr<const void>(self->Life()),
                        [self, name, handler](Args... args) {
                            Scene::Guard(self, name, [&] { (self->*handler)(args...); });
                        });
    }
};

}  // namespace rb
