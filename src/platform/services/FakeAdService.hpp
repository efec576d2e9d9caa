#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services/AdService.hpp"

namespace rb {

/// Recording fake of the ad service for tests. Records every call in order; answers readiness
/// from sets the test fills; raises nothing by itself. A test fires callbacks by hand by raising
/// the public events, e.g. `fake.rewarded.loaded.Raise(id, FakeAdService::Info(...))`.
class FakeAdService : public AdService {
  public:
    /// One recorded call: the operation's name and its ad unit id (empty where none).
    struct Call {
        std::string op;
        std::string adUnitId;
        bool operator==(const Call&) const = default;
    };

    void SetSdkKey(const std::string& sdkKey) override;
    void Initialize() override;
    void ShowConsentDialog() override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    /// Names of the recorded operations, oldest first.
    std::vector<std::string> Ops() const;
    /// Number of recorded calls of `op`.
    int Count(const std::string& op) const;
    /// Ad information as a test network would send it.
    static AdInfo Info(const std::string& adFormat, const std::string& adUnitId,
                       const std::string& networkName = "FakeNetwork");

    /// Every call made, oldest first (readiness queries included).
    mutable std::vector<Call> calls;
    /// The last SDK key given.
    std::string sdkKey;
    /// Banners created, by ad unit id.
    std::map<std::string, BannerView> banners;
    /// Units whose interstitial ad reports ready.
    std::set<std::string> readyInterstitials;
    /// Units whose rewarded ad reports ready.
    std::set<std::string> readyRewarded;
};

}  // namespace rb
