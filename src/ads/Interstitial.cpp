#include "ads/Interstitial.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "ads/Rewarded.hpp"
#include "analytics/AmplitudeManager.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/ParamMap.hpp"
#include "platform/services/Services.hpp"

namespace rb {
namespace {

AdService& AdsOf(Services& services) { return services.RequireAds(); }

// Subscribes a handler for as long as the component lives; a handler that throws is logged
// with the component's class and the callback's name, and the other listeners still run.
template <class C, class... Args>
void Listen(ServiceEvent<Args...>& event, C* self, const char* name, void (C::*handler)(Args...)) {
    event.Subscribe(std::weak_ptr<const void>(self->Life()), [self, name, handler](Args... args) {
        Scene::Guard(self, name, [&] { (self->*handler)(args...); });
    });
}

}  // namespace

void Interstitial::LoadInterstitial() {
    AdsOf(GetScene().GetServices()).LoadInterstitial(adUnitId);
}

void Interstitial::ShowInterstitial() {
    AdService& ads = AdsOf(GetScene().GetServices());
    // The show is asked for even when no ad is ready; the game never waits for one.
    if (!ads.IsInterstitialReady(adUnitId)) ads.LoadInterstitial(adUnitId);
    ads.ShowInterstitial(adUnitId);
    LoadInterstitial();
}

void Interstitial::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/,
                                             const AdInfo& adInfo) {
    retryAttempt = 0;
    amplitudeMngr->AdsEvent("video_ads_ready", adInfo, "success");
}

void Interstitial::OnInterstitialLoadFailedEvent(const std::string& /*adUnitId*/,
                                                 const AdErrorInfo& /*errorInfo*/) {
    ++retryAttempt;
    // 2, 4, 8, 16, 32 s, then 64 s for every later consecutive failure.
    const double delay = std::pow(2.0, std::min(6, retryAttempt));
    Invoke(&Interstitial::LoadInterstitial, static_cast<float>(delay));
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
    Rewarded::CountCompletedAd(GetScene().GetServices());
    LoadInterstitial();
}

void Interstitial::VisitFields(FieldVisitor& /*v*/) {}

void Interstitial::OnCreate() {
    singletone = this;
}

void Interstitial::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

void Interstitial::OnStart() {
    amplitudeMngr = GetScene().Find<AmplitudeManager>();
    FullScreenAdEvents& events = AdsOf(GetScene().GetServices()).interstitial;
    Listen(events.loaded, this, "OnInterstitialLoadedEvent",
           &Interstitial::OnInterstitialLoadedEvent);
    Listen(events.loadFailed, this, "OnInterstitialLoadFailedEvent",
           &Interstitial::OnInterstitialLoadFailedEvent);
    Listen(events.displayed, this, "OnInterstitialDisplayedEvent",
           &Interstitial::OnInterstitialDisplayedEvent);
    Listen(events.clicked, this, "OnInterstitialClickedEvent",
           &Interstitial::OnInterstitialClickedEvent);
    Listen(events.hidden, this, "OnInterstitialHiddenEvent",
           &Interstitial::OnInterstitialHiddenEvent);
    Listen(events.displayFailed, this, "OnInterstitialAdFailedToDisplayEvent",
           &Interstitial::OnInterstitialAdFailedToDisplayEvent);
    Invoke(&Interstitial::LoadInterstitial, 8.0);
}

}  // namespace rb
