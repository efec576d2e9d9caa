/*
 * Sends game, level, playtime and ad events to two analytics services, one for events and one for
 * design events. Public methods build or pass on the parameters, and two private senders deliver
 * them, differing only in which service comes first. OnCreate initialises design analytics;
 * OnStart sets the user id, updates the stored session data, reports the game start and begins the
 * minute timer. Session count, registration date and playtime live in the preferences and so carry
 * over between launches.
 */
#include "analytics/AmplitudeManager.hpp"

#include <memory>

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/AdTypes.hpp"
#include "platform/services/ParamMap.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"

namespace rb {
namespace {

constexpr const char* kSessionCount = "SessionCount";
constexpr const char* kRegDate = "RegDate";
// A fixed user profile id, the same for every player.
constexpr const char* kUserId = "TestId";

// Returns a reference to a service that stays owned by its slot, or throws MissingReference naming
// what is absent.
template <class T>
T& Need(const std::unique_ptr<T>& slot, const char* what) {
    if (!slot) throw MissingReference(std::string("AmplitudeManager: no ") + what + " service");
    return *slot;
}

// A null params picks the overload without parameters, so the event goes out with none rather than
// with an empty map.
void ToEvent(EventAnalytics& service, const std::string& name, const ParamMap* params) {
    if (params)
        service.LogEvent(name, *params);
    else
        service.LogEvent(name);
}

void ToDesign(DesignAnalytics& service, const std::string& name, const ParamMap* params) {
    if (params)
        service.NewDesignEvent(name, *params, false);
    else
        service.NewDesignEvent(name);
}

}  // namespace

void AmplitudeManager::OnCreate() {
    Need(GetScene().GetServices().designAnalytics, "design analytics").Initialize();
}

void AmplitudeManager::OnStart() {
    Services& services = GetScene().GetServices();
    Prefs& prefs = Store();
    Need(services.eventAnalytics, "event analytics").SetUserId(kUserId);

    // Starts at 1 because SendMinutes reports before it counts: the first tick, after 60 s, sends
    // 1 and stores 2.
    if (!prefs.Has(Total_playtime)) prefs.WriteInt(Total_playtime, 1);
    // A missing session count marks the first start, the one time the registration date is
    // written. This must stay ahead of CountUp, which creates the key.
    if (!prefs.Has(kSessionCount))
        prefs.WriteString(kRegDate, Need(services.device, "device").TodayLocalDateText());
    prefs.CountUp(kSessionCount);

    // Read after the increment, so the count includes the current start.
    const ParamMap start{{"count", prefs.ReadInt(kSessionCount)}};
    SendEventThenDesign("game_start", &start);

    InvokeRepeating(&AmplitudeManager::SendMinutes, 60.0, 60.0);
}

void AmplitudeManager::OnApplicationPause(bool /*paused*/) {
    SendEventThenDesign(Session_end, nullptr);
}

void AmplitudeManager::SendMinutes() {
    Prefs& prefs = Store();
    // The total continues across launches: a first run of 150 s sends 1 and 2 and leaves 3, which
    // the next run sends at its first tick. Total_playtime serves as both preference key and event
    // name.
    const ParamMap minutes{{Minutes_total, prefs.ReadInt(Total_playtime)}};
    SendEventThenDesign(Total_playtime, &minutes);
    prefs.CountUp(Total_playtime);
}

void AmplitudeManager::SendMenuEvent() {
    SendDesignThenEvent("main_menu", nullptr);
}

void AmplitudeManager::SendLevelStart(const ParamMap& param) {
    SendDesignThenEvent("level_start", &param);
}

void AmplitudeManager::SendWin(const ParamMap& param) {
    SendDesignThenEvent("level_complete", &param);
}

void AmplitudeManager::SendFail(const ParamMap& param) {
    SendDesignThenEvent("fail", &param);
}

void AmplitudeManager::AdsEvent(const std::string& eventName, const AdInfo& adInfo,
                                const std::string& result) {
    const Reachability reach =
        Need(GetScene().GetServices().device, "device").InternetReachability();
    // Carries the same first three keys as Rewarded::LoadFailedParameters, plus the network name,
    // which comes from the AdInfo.
    const ParamMap ad{
        {"ad_type", adInfo.adFormat},
        {"result", result},
        {"internet", reach == Reachability::NotReachable ? 0 : 1},
        {"ad_network", adInfo.networkName},
    };
    SendDesignThenEvent(eventName, &ad);
}

void AmplitudeManager::AdsEventFailed(const std::string& eventName, const ParamMap& parameters) {
    SendDesignThenEvent(eventName, &parameters);
}

void AmplitudeManager::SendEventThenDesign(const std::string& name, const ParamMap* params) {
    Services& services = GetScene().GetServices();
    // Both services are resolved before either is used, so a missing one throws before anything is
    // sent.
    EventAnalytics& event = Need(services.eventAnalytics, "event analytics");
    DesignAnalytics& design = Need(services.designAnalytics, "design analytics");
    ToEvent(event, name, params);
    ToDesign(design, name, params);
}

void AmplitudeManager::SendDesignThenEvent(const std::string& name, const ParamMap* params) {
    Services& services = GetScene().GetServices();
    EventAnalytics& event = Need(services.eventAnalytics, "event analytics");
    DesignAnalytics& design = Need(services.designAnalytics, "design analytics");
    ToDesign(design, name, params);
    ToEvent(event, name, params);
}

Prefs& AmplitudeManager::Store() const {
    // The preferences are held by plain pointer, not unique_ptr, so Need does not fit and the
    // check is made here.
    Prefs* prefs = GetScene().GetServices().prefs;
    if (!prefs) throw MissingReference("AmplitudeManager: no preferences store");
    return *prefs;
}

}  // namespace rb
