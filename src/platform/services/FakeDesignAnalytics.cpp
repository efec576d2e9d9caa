/*
 * Appends both forms of design event to one list in call order.
 */
#include "platform/services/FakeDesignAnalytics.hpp"

namespace rb {

void FakeDesignAnalytics::NewDesignEvent(const std::string& name) {
    // The empty braces make `fields` nullopt, so a test can tell this form from one sent with an
    // empty map.
    events.push_back({name, {}, false});
}

void FakeDesignAnalytics::NewDesignEvent(const std::string& name, const ParamMap& fields,
                                         bool mergeFields) {
    events.push_back({name, fields, mergeFields});
}

std::vector<std::string> FakeDesignAnalytics::Names() const {
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event.name);
    return names;
}

}  // namespace rb
