#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

struct AdInfo;
class ParamMap;

/// The game's analytics front: counts launches and play minutes and forwards game and ad events to
/// the analytics services.
class AmplitudeManager : public ComponentOf<AmplitudeManager> {
  public:
    static constexpr const char* kTypeName = "AmplitudeManager";

    /// Key and event name of the play-time minute counter.
    static constexpr const char* Total_playtime = "total_playtime";
    /// Parameter of the play-time minute report.
    static constexpr const char* Minutes_total = "minutes_total";
    /// Event sent on every pause and resume.
    static constexpr const char* Session_end = "session_end";

    /// Sends "main_menu".
    void SendMenuEvent();
    /// Sends "level_start".
    void SendLevelStart(const ParamMap& param);
    /// Sends "level_complete".
    void SendWin(const ParamMap& param);
    /// Sends "fail".
    void SendFail(const ParamMap& param);
    /// Sends an ad event with the ad map.
    void AdsEvent(const std::string& eventName, const AdInfo& adInfo, const std::string& result);
    /// Sends an ad event with the caller's map.
    void AdsEventFailed(const std::string& eventName, const ParamMap& parameters);
    /// Sends "total_playtime"; repeated every 60 s.
    void SendMinutes();

    /// Initialises the design-event service.
    void OnCreate() override;
    /// Identifies the user, counts the launch, sends "game_start", starts the minute reports.
    void OnStart() override;
    /// Sends "session_end" on every pause and resume.
    void OnApplicationPause(bool paused) override;
};

}  // namespace rb
