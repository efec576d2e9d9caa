#pragma once

#include <string>

#include "platform/services/ParamMap.hpp"

namespace rb {

/// The event analytics service: events by name, alone or with parameters, and the user id that
/// later events are attributed to. Game thread only; reports nothing back.
class EventAnalytics {
  public:
    virtual ~EventAnalytics() = default;

    /// Sends the event `name` without parameters (the name-only form).
    virtual void LogEvent(const std::string& name) = 0;

    /// Sends the event `name` with `params` in their order.
    virtual void LogEvent(const std::string& name, const ParamMap& params) = 0;

    /// Sets the user profile id attached to every later event.
    virtual void SetUserId(const std::string& userId) = 0;
};

}  // namespace rb
