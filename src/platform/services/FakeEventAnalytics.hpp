#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/EventAnalytics.hpp"

namespace rb {

/// Recording fake of the event analytics service for tests.
class FakeEventAnalytics : public EventAnalytics {
  public:
    /// One recorded event; `params` is empty (nullopt) for the name-only form.
    struct Event {
        std::string name;
        std::optional<ParamMap> params;
        bool operator==(const Event&) const = default;
    };

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const ParamMap& params) override;
    void SetUserId(const std::string& userId) override;

    /// Names of the recorded events, oldest first.
    std::vector<std::string> Names() const;

    /// Every event sent, oldest first.
    std::vector<Event> events;
    /// Every user id set, oldest first.
    std::vector<std::string> userIds;
};

}  // namespace rb
