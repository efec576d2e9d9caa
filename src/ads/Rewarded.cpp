/*
 * Runs the rewarded-ad cycle and turns a closed ad into an unlocked offer. OnStart subscribes the
 * handlers and schedules the first load; shows, closes and failed shows request another, and
 * failed loads are retried after a delay. On a close, the tag held by RewardManager is stored as a
 * preference key, the screen that made the offer is refreshed, and the ad is reported and counted.
 * The tag therefore has to be set before the ad closes. Two static helpers, for counting and for
 * failure parameters, also serve Interstitial.
 */
#include "ads/Rewarded.hpp"

#include <cstdint>
#include <memory>

#include "ads/AdRetry.hpp"
#include "ads/ComponentListener.hpp"
#include "ads/EnableElements.hpp"
#include "ads/PunchesElementsEnable.hpp"
#include "ads/RewardManager.hpp"
#include "analytics/AmplitudeManager.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/ParamMap.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"

namespace rb {
void Rewarded::LoadRewardedAd() {
    GetScene().GetServices().RequireAds().LoadRewardedAd(adUnitId);
}

void Rewarded::LoadFirstLevel() {
    AdService& ads = GetScene().GetServices().RequireAds();
    // Unlike LoadRewardedAd, sends no request while an ad is ready, so repeated calls do not ask
    // for one already held.
    if (!ads.IsRewardedAdReady(adUnitId)) ads.LoadRewardedAd(adUnitId);
}

void Rewarded::ShowRewardedAd() {
    GetScene().GetServices().RequireAds().ShowRewardedAd(adUnitId);
    // Requests the following ad straight away; the hidden handler requests once more after the
    // close.
    LoadRewardedAd();
}

void Rewarded::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/, const AdInfo& adInfo) {
    retryAttempt = 0;
    amplitudeMngr->AdsEvent("video_ads_ready", adInfo, "success");
}

void Rewarded::OnRewardedAdLoadFailedEvent(const std::string& /*adUnitId*/,
                                           const AdErrorInfo& /*errorInfo*/) {
    // Schedules the retry before building the report, so an exception from LoadFailedParameters
    // cannot cancel it. The delay is worked out from retryAttempt, which a successful load sets
    // back to 0.
    Invoke(&Rewarded::LoadRewardedAd, NextRetryDelay(retryAttempt));
    amplitudeMngr->AdsEventFailed("video_ads_ready",
                                  LoadFailedParameters("rewarded", GetScene().GetServices()));
}

void Rewarded::OnRewardedAdDisplayedEvent(const std::string& /*adUnitId*/, const AdInfo& adInfo) {
    amplitudeMngr->AdsEvent("video_ads_started", adInfo, "success");
}

void Rewarded::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                const AdErrorInfo& /*errorInfo*/,
                                                const AdInfo& adInfo) {
    LoadRewardedAd();
    amplitudeMngr->AdsEvent("video_ads_started", adInfo, "fail");
}

void Rewarded::OnRewardedAdClickedEvent(const std::string& /*adUnitId*/, const AdInfo& /*adInfo*/) {
}

void Rewarded::OnRewardedAdHiddenEvent(const std::string& /*adUnitId*/, const AdInfo& adInfo) {
    Services& services = GetScene().GetServices();
    // The offer is granted on every close, also when the ad was closed early. Without an offer
    // tag (none was ever set) there is nothing to unlock: no key is stored and no screen changes.
    const std::string tag = RewardManager::singletone ? RewardManager::singletone->objectTag : "";
    if (!tag.empty()) {
        // The tag itself is the key: an offer tagged "Fury" stores "Fury" = "true", and
        // PunchesElementsEnable::OnEnable later tests that key with Has. Storing comes before the
        // refresh, so the unlock is kept even when the refresh fails.
        services.RequirePrefs().WriteString(tag, "true");
        // A fault in a screen must not keep the close from being counted and the next ad loaded.
        Scene::Guard(this, "refresh the offer screen", [&] { RefreshOfferScreen(tag); });
    }
    amplitudeMngr->AdsEvent("video_ads_complete", adInfo, "success");
    CountCompletedAd(services);
    LoadRewardedAd();
}

void Rewarded::RefreshOfferScreen(const std::string& tag) {
    // The first matching branch wins, so an active punch panel takes precedence over the victory
    // screen and the part lists.
    if (punchPanel->ActiveInHierarchy()) {
        // Looked up while the panel is active in the hierarchy, rather than once in OnStart.
        punchesElementsEnable = GetScene().Find<PunchesElementsEnable>();
        // Hides the buttons whose tag equals RewardManager's objectTag, the same value that was
        // passed in as tag.
        punchesElementsEnable->DisableBtn();
        // Slot numbers are the position in kPunchStyles plus 1: "Zombie" is at index 2 and takes
        // slot 3. A new style needs a branch here as well as a table entry. Another tag unlocks no
        // slot, but the offer panel below still closes.
        if (tag == "Fury") {
            punchesElementsEnable->EnablePunch(1, "Fury");
        } else if (tag == "Robot") {
            punchesElementsEnable->EnablePunch(2, "Robot");
        } else if (tag == "Zombie") {
            punchesElementsEnable->EnablePunch(3, "Zombie");
        }
        if (punchGetPanel->ActiveSelf()) punchGetPanel->SetActive(false);
    } else if (victoryScreen->ActiveInHierarchy() && !CustomizebleCanvas->ActiveInHierarchy()) {
        // Straight from the victory screen to the assembly screen. The end screen's object is
        // also live, drawing nothing, beside the first assembly screen of a launch (until the
        // first play start hides it): an ad watched there paid for a card of the assembly.
        victoryScreen->SetActive(false);
        CustomizebleCanvas->SetActive(true);
        camer->SetActive(false);
        backgrCanvas->SetActive(true);
    } else {
        // The part lists may have been hidden when this manager started: look again.
        if (!enableElements) enableElements = GetScene().Find<EnableElements>();
        enableElements->DisableBnt();
    }
}

// Grants nothing; the unlock is stored in OnRewardedAdHiddenEvent.
void Rewarded::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                               const AdReward& /*reward*/,
                                               const AdInfo& /*adInfo*/) {}

void Rewarded::OnRewardedAdRevenuePaidEvent(const std::string& /*adUnitId*/,
                                            const AdInfo& /*adInfo*/) {}

void Rewarded::CountCompletedAd(Services& services) {
    Prefs& prefs = services.RequirePrefs();
    const std::int32_t n = prefs.CountUp("rewarded");
    // Tests for equality, so a milestone is sent when the count lands on it: 10 sends
    // "ads_viewed_10" with "ads_count" = "10", while 11 sends nothing.
    if (n == 5 || n == 10 || n == 20 || n == 30) {
        // The attribution service is needed only at a milestone; other counts finish without it.
        // The new count is already stored when this throws.
        if (!services.attribution) throw MissingReference("no attribution service");
        const std::string digits = std::to_string(n);
        services.attribution->SendEvent("ads_viewed_" + digits, {{"ads_count", digits}});
    }
}

ParamMap Rewarded::LoadFailedParameters(const std::string& adType, Services& services) {
    if (!services.device) throw MissingReference("no device facts");
    // Whatever state is not NotReachable counts as online, so the kind of network makes no
    // difference.
    const bool online = services.device->InternetReachability() != Reachability::NotReachable;
    return ParamMap{
        {"ad_type", adType}, {"result", "fail"}, {"internet", std::int32_t{online ? 1 : 0}}};
}

void Rewarded::VisitFields(FieldVisitor& v) {
    // These objects are required because RefreshOfferScreen uses them without testing for null.
    // adUnitId is optional, since it already has a value from when the component was made. The
    // component references are not listed; they are found with Find.
    const FieldRule required{.required = true};
    v.Field("adUnitId", adUnitId);
    v.Field("victoryScreen", victoryScreen, required);
    v.Field("CustomizebleCanvas", CustomizebleCanvas, required);
    v.Field("camer", camer, required);
    v.Field("backgrCanvas", backgrCanvas, required);
    v.Field("punchPanel", punchPanel, required);
    v.Field("punchGetPanel", punchGetPanel, required);
}

void Rewarded::OnCreate() {
    singletone = this;
}

void Rewarded::OnDestroy() {
    // Leaves the pointer alone when a Rewarded created later has already replaced it.
    if (singletone == this) singletone = nullptr;
}

void Rewarded::OnStart() {
    // May find nothing while the part lists are hidden; RefreshOfferScreen then looks again.
    enableElements = GetScene().Find<EnableElements>();
    // Needed by the handlers, so it is found before they are subscribed.
    amplitudeMngr = GetScene().Find<AmplitudeManager>();
    RewardedAdEvents& events = GetScene().GetServices().RequireAds().rewarded;
    ComponentListener::Listen(events.loaded, this, "OnRewardedAdLoadedEvent",
                              &Rewarded::OnRewardedAdLoadedEvent);
    ComponentListener::Listen(events.loadFailed, this, "OnRewardedAdLoadFailedEvent",
                              &Rewarded::OnRewardedAdLoadFailedEvent);
    ComponentListener::Listen(events.displayed, this, "OnRewardedAdDisplayedEvent",
                              &Rewarded::OnRewardedAdDisplayedEvent);
    ComponentListener::Listen(events.clicked, this, "OnRewardedAdClickedEvent",
                              &Rewarded::OnRewardedAdClickedEvent);
    ComponentListener::Listen(events.revenuePaid, this, "OnRewardedAdRevenuePaidEvent",
                              &Rewarded::OnRewardedAdRevenuePaidEvent);
    ComponentListener::Listen(events.hidden, this, "OnRewardedAdHiddenEvent",
                              &Rewarded::OnRewardedAdHiddenEvent);
    ComponentListener::Listen(events.displayFailed, this, "OnRewardedAdFailedToDisplayEvent",
                              &Rewarded::OnRewardedAdFailedToDisplayEvent);
    ComponentListener::Listen(events.rewardReceived, this, "OnRewardedAdReceivedRewardEvent",
                              &Rewarded::OnRewardedAdReceivedRewardEvent);
    Invoke(&Rewarded::LoadRewardedAd, 8.0);
}

}  // namespace rb
