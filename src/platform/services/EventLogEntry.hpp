#pragma once

#include <optional>
#include <string>

#include "platform/services/ParamMap.hpp"

namespace rb {

/// One event as the local analytics and attribution services record it.
struct EventLogEntry {
    /// Which service received the event: `kEventAnalytics`, `kDesignAnalytics`, `kAttribution`.
    std::string service;
    /// The event's name as the game sent it.
    std::string name;
    /// The event's parameters in the order the game added them; empty for a name-only event.
    ParamMap params;
    /// Game time of the call, in seconds.
    double time = 0.0;
    /// The event analytics user id in force when the event was sent, if one was set.
    std::optional<std::string> userId;

    bool operator==(const EventLogEntry&) const = default;

    static constexpr const char* kEventAnalytics = "event_analytics";
    static constexpr const char* kDesignAnalytics = "design_analytics";
    static constexpr const char* kAttribution = "attribution";
};

}  // namespace rb
