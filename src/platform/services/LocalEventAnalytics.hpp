#pragma once

#include <optional>
#include <string>

#include "platform/services/EventAnalytics.hpp"
#include "platform/services/EventLog.hpp"
#include "platform/services/GameClock.hpp"

namespace rb {

/// The shipped event analytics: appends every event to the local `EventLog` with service
/// "event_analytics", stamped with the game time of the call and the user id set so far.
class LocalEventAnalytics : public EventAnalytics {
  public:
    /// `log` must outlive this object; `clock` gives the time stamps.
    LocalEventAnalytics(EventLog& log, GameClock clock);

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const ParamMap& params) override;
    void SetUserId(const std::string& userId) override;

    /// The user id set last, if any.
    const std::optional<std::string>& UserId() const { return userId_; }

  private:
    EventLog& log_;
    GameClock clock_;
    std::optional<std::string> userId_;
};

}  // namespace rb
