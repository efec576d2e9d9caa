#pragma once

#include "platform/services/Attribution.hpp"
#include "platform/services/EventLog.hpp"
#include "platform/services/GameClock.hpp"

namespace rb {

/// The shipped attribution service: appends every event to the local `EventLog` with service
/// "attribution", its values as string parameters (in key order), and the game time of the call.
class LocalAttribution : public Attribution {
  public:
    /// `log` must outlive this object; `clock` gives the time stamps.
    LocalAttribution(EventLog& log, GameClock clock);

    void SendEvent(const std::string& name, const AttributionValues& values) override;

  private:
    EventLog& log_;
    GameClock clock_;
};

}  // namespace rb
