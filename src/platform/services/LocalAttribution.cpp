/*
 * Turns attribution events into entries of the shared event log.
 */
#include "platform/services/LocalAttribution.hpp"

namespace rb {

LocalAttribution::LocalAttribution(EventLog& log, GameClock clock)
    : log_(log), clock_(std::move(clock)) {}

void LocalAttribution::SendEvent(const std::string& name, const AttributionValues& values) {
    ParamMap params;
    for (const auto& [key, value] : values) params.Set(key, value);
    // With no clock set the time stamp is 0.0; the empty last field means no user id.
    log_.Append(
        {EventLogEntry::kAttribution, name, std::move(params), clock_ ? clock_() : 0.0, {}});
}

}  // namespace rb
