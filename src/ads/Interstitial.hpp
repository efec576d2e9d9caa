#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

struct AdErrorInfo;
struct AdInfo;
class AmplitudeManager;

/// Keeps an interstitial ad loaded and shows it on request.
class Interstitial : public ComponentOf<Interstitial> {
  public:
    static constexpr const char* kTypeName = "Interstitial";

    /// The scene's one Interstitial; set when created, cleared when destroyed.
    static inline Interstitial* singletone = nullptr;

    /// The scene's analytics manager, looked up at start.
    Ref<AmplitudeManager> amplitudeMngr;
    /// The interstitial ad unit id, setting "ads.interstitialAdUnitId"; given when the component
    /// is made (see RegisterAdsComponents) and not changed afterwards. Not a scene field.
    std::string adUnitId;
    /// Failed loads since the last successful one.
    int retryAttempt = 0;

    /// Asks the service to load an interstitial ad.
    void LoadInterstitial();
    /// Shows the interstitial ad, then requests the next one; bound to controls.
    void ShowInterstitial();
    /// An ad loaded.
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    /// A load failed: retry later.
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo);
    /// An ad is on screen.
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    /// An ad failed to show.
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                              const AdErrorInfo& errorInfo, const AdInfo& adInfo);
    /// The ad was clicked.
    void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    /// The ad was closed.
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
    /// Looks up the analytics manager, subscribes to the ad events, schedules the first load after
    /// 8 s.
    void OnStart() override;
};

}  // namespace rb
