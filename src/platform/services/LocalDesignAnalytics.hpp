#pragma once

#include "platform/services/DesignAnalytics.hpp"
#include "platform/services/EventLog.hpp"
#include "platform/services/GameClock.hpp"

namespace rb {

/// The shipped design analytics: appends every design event to the local `EventLog` with service
/// "design_analytics" and the game time of the call.
class LocalDesignAnalytics : public DesignAnalytics {
  public:
    /// `log` must outlive this object; `clock` gives the time stamps.
    LocalDesignAnalytics(EventLog& log, GameClock clock);

    void Initialize() override;
    void NewDesignEvent(const std::string& name) override;
    void NewDesignEvent(const std::string& name, const ParamMap& fields, bool mergeFields) override;

    /// True once `Initialize` has been called.
    bool IsInitialized() const { return initialized_; }

  private:
    EventLog& log_;
    GameClock clock_;
    bool initialized_ = false;
};

}  // namespace rb
