#pragma once

#include <string>

#include "platform/services/TestAdNetworkSettings.hpp"

namespace rb {

/// The advertising account (settings "ads.*"). All four values are secrets of the account:
/// nothing writes them to a log or into an error message.
struct AdAccountSettings {
    /// "ads.sdkKey": 86 letters, digits or underscores.
    std::string sdkKey;
    /// "ads.bannerAdUnitId": 16 hexadecimal digits.
    std::string bannerAdUnitId;
    /// "ads.interstitialAdUnitId": 16 hexadecimal digits.
    std::string interstitialAdUnitId;
    /// "ads.rewardedAdUnitId": 16 hexadecimal digits.
    std::string rewardedAdUnitId;

    bool operator==(const AdAccountSettings&) const = default;
};

/// The game's settings, from assets/settings.json, the environment and command-line options
/// (see `SettingsLoader`).
struct Settings {
    /// "ads.*": the advertising account.
    AdAccountSettings ads;
    /// "testAdNetwork.*": behaviour of the local test ad network and local dialogs.
    TestAdNetworkSettings testAdNetwork;
    /// "dataDirectory": where the game keeps its files; empty means the platform's default.
    std::string dataDirectory;

    bool operator==(const Settings&) const = default;
};

}  // namespace rb
