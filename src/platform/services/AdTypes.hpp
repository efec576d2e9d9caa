#pragma once

#include <string>

namespace rb {

/// What the advertising service tells about an ad in its callbacks.
struct AdInfo {
    /// The ad unit the ad belongs to.
    std::string adUnitId;
    /// The ad's format name, e.g. "REWARDED", "INTERSTITIAL".
    std::string adFormat;
    /// The ad network that served the ad; empty when no ad was loaded.
    std::string networkName;
    /// Placement given to the show call; empty when none.
    std::string placement;
    /// Revenue of the impression in US dollars (revenue-paid callbacks), else 0.
    double revenue = 0.0;
    bool operator==(const AdInfo&) const = default;
};

/// Why a load or a display failed.
struct AdErrorInfo {
    /// The service's error code (see the constants below for the local test network).
    int code = 0;
    /// A developer-readable message; never contains account settings.
    std::string message;
    bool operator==(const AdErrorInfo&) const = default;

    static constexpr int kNoFill = 204;           ///< no ad was available to load
    static constexpr int kInvalidAdUnit = -5603;  ///< the ad unit id is malformed
    static constexpr int kAdNotReady = -24;       ///< show called with no ad loaded
    static constexpr int kAlreadyShowing = -23;   ///< show called while a full-screen ad is up
    static constexpr int kDisplayFailed = -4205;  ///< the ad failed while being displayed
};

/// The reward a rewarded ad grants.
struct AdReward {
    /// What is rewarded (the test network says "reward").
    std::string label;
    /// How much of it.
    int amount = 0;
    bool operator==(const AdReward&) const = default;
};

/// Whether consent rules apply to the user, as the service determined at initialisation.
enum class ConsentDialogState {
    NotDetermined = 0,  ///< unknown
    Applies = 1,        ///< consent rules apply: the game shows the consent dialog
    DoesNotApply = 2,   ///< consent rules do not apply
};

/// The configuration record passed to the initialisation-finished callback.
struct AdConfiguration {
    /// Whether the game should show the consent dialog.
    ConsentDialogState consentDialogState = ConsentDialogState::NotDetermined;
};

/// Where a banner sits on the screen.
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

/// A colour with components in 0..1.
struct AdColor {
    /// Red, green, blue and alpha.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    bool operator==(const AdColor&) const = default;
};

/// The state of one banner, as a renderer or a test reads it.
struct BannerView {
    /// The banner's ad unit.
    std::string adUnitId;
    /// Where it sits on the screen.
    BannerPosition position = BannerPosition::BottomCenter;
    /// Background colour; transparent black until set.
    AdColor backgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    /// True once shown; banners are never hidden by the game.
    bool shown = false;
};

}  // namespace rb
