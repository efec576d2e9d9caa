/*
 * Teaches a component registry how to make the advertising components and which of their methods a
 * scene may call by name. Components that need account values get a factory that sets them on each
 * new object before handing it over; the others are added by type alone.
 */
#include "ads/AdsRegistry.hpp"

#include <memory>

#include "ads/ADS.hpp"
#include "ads/AdFailedNote.hpp"
#include "ads/Interstitial.hpp"
#include "ads/RequestManager.hpp"
#include "ads/Rewarded.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/services/Settings.hpp"

namespace rb {

void RegisterAdsComponents(ComponentRegistry& registry, const AdAccountSettings& account) {
    // The lambdas here copy the strings instead of holding a reference to account, so a component
    // can still be made after the caller's settings are gone.
    registry.AddFactory(ADS::kTypeName,
                        [sdkKey = account.sdkKey, bannerAdUnitId = account.bannerAdUnitId] {
                            auto ads = std::make_unique<ADS>();
                            ads->sdkKey = sdkKey;
                            ads->bannerAdUnitId = bannerAdUnitId;
                            return ads;
                        });
    registry.AddFactory(Rewarded::kTypeName, [adUnitId = account.rewardedAdUnitId] {
        auto rewarded = std::make_unique<Rewarded>();
        rewarded->adUnitId = adUnitId;
        return rewarded;
    });
    registry.AddFactory(Interstitial::kTypeName, [adUnitId = account.interstitialAdUnitId] {
        auto interstitial = std::make_unique<Interstitial>();
        interstitial->adUnitId = adUnitId;
        return interstitial;
    });
    registry.Add<RequestManager>();
    registry.Add<AdFailedNote>();

    registry.AddOperation("ShowRewardedAd", &Rewarded::ShowRewardedAd);
    registry.AddOperation("ShowInterstitial", &Interstitial::ShowInterstitial);
}

}  // namespace rb
