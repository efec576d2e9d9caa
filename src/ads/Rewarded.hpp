#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

struct AdErrorInfo;
struct AdInfo;
struct AdReward;
class AmplitudeManager;
class EnableElements;
class ParamMap;
class PunchesElementsEnable;
class Services;

/// Keeps a rewarded ad loaded, shows it on request and grants the offer when it is closed.
class Rewarded : public ComponentOf<Rewarded> {
  public:
    static constexpr const char* kTypeName = "Rewarded";

    /// The scene's one Rewarded; set when created, cleared when destroyed.
    static inline Rewarded* singletone = nullptr;

    /// The rewarded ad unit id: the setting "ads.rewardedAdUnitId" given when the component is
    /// made (see RegisterAdsComponents); a scene may override it.
    std::string adUnitId;
    /// Failed loads since the last successful one.
    int retryAttempt = 0;
    /// The scene's analytics manager, looked up at start.
    Ref<AmplitudeManager> amplitudeMngr;
    /// The victory screen.
    Ref<SceneObject> victoryScreen;
    /// The assembly screen.
    Ref<SceneObject> CustomizebleCanvas;
    /// The camera object switched off when the assembly screen opens from the victory screen.
    Ref<SceneObject> camer;
    /// The background canvas behind the assembly screen.
    Ref<SceneObject> backgrCanvas;
    /// The part-list offers, looked up at start.
    Ref<EnableElements> enableElements;
    /// The punch-style panel.
    Ref<SceneObject> punchPanel;
    /// The punch-style offer panel over it.
    Ref<SceneObject> punchGetPanel;
    /// The punch-style offers, looked up at each reward on the punch panel.
    Ref<PunchesElementsEnable> punchesElementsEnable;

    /// Asks the service to load a rewarded ad.
    void LoadRewardedAd();
    /// Loads a rewarded ad unless one is ready.
    void LoadFirstLevel();
    /// Shows the rewarded ad, then requests the next one; bound to reward buttons.
    void ShowRewardedAd();
    /// An ad loaded.
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    /// A load failed: retry later.
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo);
    /// An ad is on screen.
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    /// An ad failed to show.
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdErrorInfo& errorInfo,
                                          const AdInfo& adInfo);
    /// The ad was clicked.
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    /// The ad was closed: grant the offer.
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    /// The service reported the reward.
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                         const AdInfo& adInfo);
    /// The impression earned revenue.
    void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
    /// Counts a closed full-screen ad in "rewarded" and sends the attribution event at 5, 10, 20
    /// and 30; shared with `Interstitial`.
    static void CountCompletedAd(Services& services);
    /// The parameters of a failed-load report, shared with `Interstitial`: "ad_type" = adType,
    /// "result" = "fail", "internet" = 1 when the device reaches the internet by any network,
    /// else 0, in this order.
    static ParamMap LoadFailedParameters(const std::string& adType, Services& services);

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
    /// Looks up its partners, subscribes to the ad events, schedules the first load after 8 s.
    void OnStart() override;

  private:
    /// Shows the unlocked offer on the screen that made it: the punch-style panel, else the
    /// victory screen (back to the assembly screen), else the part lists.
    void RefreshOfferScreen(const std::string& tag);
};

}  // namespace rb
