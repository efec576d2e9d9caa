/*
 * Writes design events to the shared event log; the name-only form goes through the full one with
 * no fields.
 */
#include "platform/services/LocalDesignAnalytics.hpp"

namespace rb {

LocalDesignAnalytics::LocalDesignAnalytics(EventLog& log, GameClock clock)
    : log_(log), clock_(std::move(clock)) {}

void LocalDesignAnalytics::Initialize() {
    // Logging does not depend on this flag.
    initialized_ = true;
}

void LocalDesignAnalytics::NewDesignEvent(const std::string& name) {
    NewDesignEvent(name, ParamMap{}, false);
}

void LocalDesignAnalytics::NewDesignEvent(const std::string& name, const ParamMap& fields,
                                          bool /*mergeFields*/) {
    // The merge flag is not recorded, so either value gives the same entry.
    log_.Append({EventLogEntry::kDesignAnalytics, name, fields, clock_ ? clock_() : 0.0, {}});
}

}  // namespace rb
