#pragma once

#include <string>

#include "platform/services/AdTypes.hpp"
#include "platform/services/ServiceEvent.hpp"

namespace rb {

/// Callbacks of one full-screen ad kind. Each callback takes the ad unit id first.
struct FullScreenAdEvents {
    /// An ad finished loading and is ready to show.
    ServiceEvent<const std::string&, const AdInfo&> loaded;
    /// Loading failed; the game retries when it likes.
    ServiceEvent<const std::string&, const AdErrorInfo&> loadFailed;
    /// The ad is now on screen.
    ServiceEvent<const std::string&, const AdInfo&> displayed;
    /// A show call did not put an ad on screen (none ready, another up, or the ad failed).
    ServiceEvent<const std::string&, const AdErrorInfo&, const AdInfo&> displayFailed;
    /// The player clicked the ad.
    ServiceEvent<const std::string&, const AdInfo&> clicked;
    /// The ad was closed and the game is on screen again.
    ServiceEvent<const std::string&, const AdInfo&> hidden;
    /// The impression earned revenue (`AdInfo::revenue`).
    ServiceEvent<const std::string&, const AdInfo&> revenuePaid;
};

/// Callbacks of rewarded ads: the full-screen ones plus the reward.
struct RewardedAdEvents : FullScreenAdEvents {
    /// The player earned the ad's reward; raised before `hidden`.
    ServiceEvent<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
};

/// The advertising mediation service. Calls return at once; their outcomes arrive later through
/// the events below, raised on the game thread (from the queue's pump), never inside the call
/// that caused them. Every event is multicast: listeners are called in subscription order.
/// Game thread only.
class AdService {
  public:
    virtual ~AdService() = default;

    /// Initialisation finished, with the service's configuration record.
    ServiceEvent<const AdConfiguration&> initialized;
    /// Interstitial ad callbacks.
    FullScreenAdEvents interstitial;
    /// Rewarded ad callbacks.
    RewardedAdEvents rewarded;

    /// Gives the service the account's SDK key (86 letters, digits or underscores). The key is
    /// a secret: no implementation writes it to any log.
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    /// Starts the service (no list of ad units); `initialized` is raised when it is done.
    virtual void Initialize() = 0;
    /// Shows the consent dialog of the service's user service; the service handles the answer.
    virtual void ShowConsentDialog() = 0;

    /// Creates a banner for the ad unit at a screen position (hidden until shown).
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    /// Sets a created banner's background colour.
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) = 0;
    /// Shows a created banner.
    virtual void ShowBanner(const std::string& adUnitId) = 0;

    /// Starts loading an interstitial ad for the unit.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    /// True when an interstitial ad of the unit is loaded and not yet shown.
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    /// Shows the unit's interstitial ad (no placement, no custom data).
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    /// Starts loading a rewarded ad for the unit.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    /// True when a rewarded ad of the unit is loaded and not yet shown.
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    /// Shows the unit's rewarded ad (no placement, no custom data).
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    /// Frame hook: fires work that has come due (load latency, close timeouts). The frame loop
    /// calls it once per frame, before the queue is pumped. Does nothing by default.
    virtual void Tick() {}
};

}  // namespace rb
