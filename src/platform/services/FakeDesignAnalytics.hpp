#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/DesignAnalytics.hpp"

namespace rb {

/// Recording fake of the design analytics service for tests.
class FakeDesignAnalytics : public DesignAnalytics {
  public:
    /// One recorded design event; `fields` is nullopt for the name-only form.
    struct Event {
        std::string name;
        std::optional<ParamMap> fields;
        bool mergeFields = false;
        bool operator==(const Event&) const = default;
    };

    void Initialize() override { ++initializeCount; }
    void NewDesignEvent(const std::string& name) override;
    void NewDesignEvent(const std::string& name, const ParamMap& fields, bool mergeFields) override;

    /// Names of the recorded events, oldest first.
    std::vector<std::string> Names() const;

    /// Number of `Initialize` calls.
    int initializeCount = 0;
    /// Every design event sent, oldest first.
    std::vector<Event> events;
};

}  // namespace rb
