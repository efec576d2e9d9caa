#pragma once

#include <string>
#include <vector>

#include "platform/services/Attribution.hpp"

namespace rb {

/// Recording fake of the attribution service for tests.
class FakeAttribution : public Attribution {
  public:
    /// One recorded attribution event.
    struct Event {
        std::string name;
        AttributionValues values;
        bool operator==(const Event&) const = default;
    };

    void SendEvent(const std::string& name, const AttributionValues& values) override {
        events.push_back({name, values});
    }

    /// Every event sent, oldest first.
    std::vector<Event> events;
};

}  // namespace rb
