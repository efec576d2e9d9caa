/*
 * Appends both forms of event to one list, and user ids to a separate one.
 */
#include "platform/services/FakeEventAnalytics.hpp"

namespace rb {

void FakeEventAnalytics::LogEvent(const std::string& name) {
    // The empty braces make `params` nullopt, which does not compare equal to an empty map.
    events.push_back({name, {}});
}

void FakeEventAnalytics::LogEvent(const std::string& name, const ParamMap& params) {
    events.push_back({name, params});
}

void FakeEventAnalytics::SetUserId(const std::string& userId) {
    userIds.push_back(userId);
}

std::vector<std::string> FakeEventAnalytics::Names() const {
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event.name);
    return names;
}

}  // namespace rb
