#pragma once

#include <string>

#include "platform/core/Component.hpp"

namespace rb {

struct AdInfo;
class ParamMap;
class Prefs;

/// The game's analytics front, one per scene (found by lookup). It starts the design-event
/// service, identifies the user, counts launches and play minutes in the preferences store and
/// forwards the game's and the ads' events to the event and design-event services.
///
/// Every event goes to both analytics services, never to the attribution service. Parameter
/// maps are passed through unchanged, in their insertion order; the design-event service gets
/// them as custom fields with merging off. A service slot left empty in the scene's services
/// is a set-up fault: the operation throws MissingReference, which the frame loop logs.
class AmplitudeManager final : public ComponentOf<AmplitudeManager> {
  public:
    static constexpr const char* kTypeName = "AmplitudeManager";

    /// Key of the play-minute counter and name of the minute report.
    static constexpr const char* Total_playtime = "total_playtime";
    /// Parameter of the minute report.
    static constexpr const char* Minutes_total = "minutes_total";
    /// Event sent on every pause and every resume.
    static constexpr const char* Session_end = "session_end";

    /// Sends "main_menu" without parameters (design-event service, then event service).
    void SendMenuEvent();
    /// Sends "level_start" with the caller's map (design, then event).
    void SendLevelStart(const ParamMap& param);
    /// Sends "level_complete" with the caller's map (design, then event).
    void SendWin(const ParamMap& param);
    /// Sends "fail" with the caller's map (design, then event).
    void SendFail(const ParamMap& param);
    /// Sends eventName with the ad map { "ad_type": the ad's format, "result": result,
    /// "internet": 1 when the device reaches the internet by any network else 0, "ad_network":
    /// the ad's network } (design, then event).
    void AdsEvent(const std::string& eventName, const AdInfo& adInfo, const std::string& result);
    /// Sends eventName with the caller's map unchanged (design, then event).
    void AdsEventFailed(const std::string& eventName, const ParamMap& parameters);
    /// Sends "total_playtime" with { "minutes_total": the stored counter } (event, then design),
    /// then stores the counter plus 1. Runs every 60 s of game time, first 60 s after start.
    void SendMinutes();

    /// Initialises the design-event service.
    void OnCreate() override;
    /// Sets the user id, counts this launch, sends "game_start" and starts the minute reports.
    void OnStart() override;
    /// Sends "session_end" on every pause and every resume; the flag is not consulted.
    void OnApplicationPause(bool paused) override;

  private:
    /// Sends to the event service first, then to the design-event service.
    void SendEventThenDesign(const std::string& name, const ParamMap* params);
    /// Sends to the design-event service first, then to the event service.
    void SendDesignThenEvent(const std::string& name, const ParamMap* params);
    Prefs& Store() const;
};

}  // namespace rb
