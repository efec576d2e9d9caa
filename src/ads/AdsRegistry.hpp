#pragma once

namespace rb {

class ComponentRegistry;
struct AdAccountSettings;

/// Registers the ad managers and the review request (`ADS`, `Rewarded`, `Interstitial`,
/// `RequestManager`) with the operations a scene binds to its controls:
/// `Rewarded.ShowRewardedAd` and `Interstitial.ShowInterstitial`.
///
/// The account's values are given to every component the registry makes: the SDK key and the
/// banner ad unit id to `ADS`, the interstitial ad unit id to `Interstitial` and the rewarded ad
/// unit id to `Rewarded` (whose scene may override it). Pass the validated settings
/// (`SettingsLoader`); the values are kept in memory only and never logged.
void RegisterAdsComponents(ComponentRegistry& registry, const AdAccountSettings& account);

}  // namespace rb
