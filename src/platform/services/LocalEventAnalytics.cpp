/*
 * Writes analytics events to the shared event log, adding the current user id to each.
 */
#include "platform/services/LocalEventAnalytics.hpp"

namespace rb {

LocalEventAnalytics::LocalEventAnalytics(EventLog& log, GameClock clock)
    : log_(log), clock_(std::move(clock)) {}

void LocalEventAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, ParamMap{});
}

void LocalEventAnalytics::LogEvent(const std::string& name, const ParamMap& params) {
    // Events logged before the first `SetUserId` carry no id, and setting one later does not
    // change them.
    log_.Append({EventLogEntry::kEventAnalytics, name, params, clock_ ? clock_() : 0.0, userId_});
}

void LocalEventAnalytics::SetUserId(const std::string& userId) {
    userId_ = userId;
}

}  // namespace rb
