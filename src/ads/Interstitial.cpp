/*
 * Runs the load, show and reload cycle for interstitial ads on the ad service. OnStart subscribes
 * the handlers and schedules the first load; from then on a new load is requested after a show, a
 * close or a failed show, and a failed load is retried after a delay. The handlers report to the
 * analytics manager found in OnStart. Closed ads are counted through Rewarded, whose counter and
 * failed-load parameters this class shares.
 */
#include "ads/Interstitial.hpp"

#include <memory>

#include "ads/AdRetry.hpp"
#include "ads/ComponentListener.hpp"
#include "ads/Rewarded.hpp"
#include "analytics/AmplitudeManager.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/ParamMap.hpp"
#include "platform/services/Services.hpp"

namespace rb {
void Interstitial::LoadInterstitial() {
    GetScene().GetServices().RequireAds().LoadInterstitial(adUnitId);
}

void Interstitial::ShowInterstitial() {
    AdService& ads = GetScene().GetServices().RequireAds();
    // The show is asked for even when no ad is ready; the game never waits for one.
    if (!ads.IsInterstitialReady(adUnitId)) ads.LoadInterstitial(adUnitId);
    ads.ShowInterstitial(adUnitId);
    // Asks for the next ad right after the show; OnInterstitialHiddenEvent asks again once this
    // one is closed.
    LoadInterstitial();
}

void Interstitial::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/,
                                             const AdInfo& adInfo) {
    // A successful load ends the run of failures, so the next failure starts again from the delay
    // for a count of 0.
    retryAttempt = 0;
    amplitudeMngr->AdsEvent("video_ads_ready", adInfo, "success");
}

void Interstitial::OnInterstitialLoadFailedEvent(const std::string& /*adUnitId*/,
                                                 const AdErrorInfo& /*errorInfo*/) {
    // The retry is scheduled before the report is built: LoadFailedParameters throws when the
    // device service is absent, and by then the next load is already pending.
    Invoke(&Interstitial::LoadInterstitial, NextRetryDelay(retryAttempt));
    amplitudeMngr->AdsEventFailed("video_ads_ready", Rewarded::LoadFailedParameters(
                                                         "interstitial", GetScene().GetServices()));
}

void Interstitial::OnInterstitialDisplayedEvent(const std::string& /*adUnitId*/,
                                                const AdInfo& adInfo) {
    amplitudeMngr->AdsEvent("video_ads_started", adInfo, "success");
}

void Interstitial::OnInterstitialAdFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                        const AdErrorInfo& /*errorInfo*/,
                                                        const AdInfo& adInfo) {
    amplitudeMngr->AdsEvent("video_ads_started", adInfo, "fail");
    LoadInterstitial();
}

void Interstitial::OnInterstitialClickedEvent(const std::string& /*adUnitId*/,
                                              const AdInfo& /*adInfo*/) {}

void Interstitial::OnInterstitialHiddenEvent(const std::string& /*adUnitId*/,
                                             const AdInfo& adInfo) {
    amplitudeMngr->AdsEvent("video_ads_complete", adInfo, "success");
    // Interstitials and rewarded ads add to the same stored count: three closed rewarded ads and
    // two closed interstitials reach 5 and send "ads_viewed_5".
    Rewarded::CountCompletedAd(GetScene().GetServices());
    LoadInterstitial();
}

void Interstitial::VisitFields(FieldVisitor& /*v*/) {}

void Interstitial::OnCreate() {
    singletone = this;
}

void Interstitial::OnDestroy() {
    // If another Interstitial was created before this one is destroyed, the pointer already names
    // that one and must stay.
    if (singletone == this) singletone = nullptr;
}

void Interstitial::OnStart() {
    // Found before the subscriptions below, because the handlers report through it.
    amplitudeMngr = GetScene().Find<AmplitudeManager>();
    FullScreenAdEvents& events = GetScene().GetServices().RequireAds().interstitial;
    ComponentListener::Listen(events.loaded, this, "OnInterstitialLoadedEvent",
                              &Interstitial::OnInterstitialLoadedEvent);
    ComponentListener::Listen(events.loadFailed, this, "OnInterstitialLoadFailedEvent",
                              &Interstitial::OnInterstitialLoadFailedEvent);
    ComponentListener::Listen(events.displayed, this, "OnInterstitialDisplayedEvent",
                              &Interstitial::OnInterstitialDisplayedEvent);
    ComponentListener::Listen(events.clicked, this, "OnInterstitialClickedEvent",
                              &Interstitial::OnInterstitialClickedEvent);
    ComponentListener::Listen(events.hidden, this, "OnInterstitialHiddenEvent",
                              &Interstitial::OnInterstitialHiddenEvent);
    ComponentListener::Listen(events.displayFailed, this, "OnInterstitialAdFailedToDisplayEvent",
                              &Interstitial::OnInterstitialAdFailedToDisplayEvent);
    Invoke(&Interstitial::LoadInterstitial, 8.0);
}

}  // namespace rb
