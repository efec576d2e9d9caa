#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Settings.hpp"

namespace rb {

/// One rejected setting. Never carries the rejected value.
struct SettingsError {
    /// The setting's key, e.g. "ads.sdkKey"; empty for a problem of the whole source.
    std::string setting;
    /// Where it came from: "settings file PATH", "environment variable NAME",
    /// "command-line option N" or "settings" (for a value missing from every source).
    std::string source;
    /// What is wrong, e.g. "must be 86 letters, digits or underscores".
    std::string message;

    /// "SOURCE: SETTING MESSAGE", the line to show the user.
    std::string Text() const;
};

/// The settings and every problem found while loading them. Start the game only when `Ok()`.
struct SettingsResult {
    /// The values loaded; a rejected value leaves the earlier source's (or the default) in place.
    Settings settings;
    /// Every problem found, in the order found.
    std::vector<SettingsError> errors;

    /// True when nothing was rejected and nothing required is missing.
    bool Ok() const { return errors.empty(); }
    /// Every error's text, one per line.
    std::string ErrorText() const;
};

/// Reads environment variables: returns the value or nullptr.
using EnvironmentReader = std::function<const char*(const char*)>;

/// Where settings come from; later sources override earlier ones: file, environment, options.
struct SettingsSources {
    /// The settings file; empty: none.
    std::string filePath;
    /// The environment; empty: not consulted. `SettingsLoader::ProcessEnvironment()` reads the
    /// process's own.
    EnvironmentReader environment;
    /// Command-line overrides, each "key=value" with a dotted key, e.g. "testAdNetwork.fillRate=0".
    std::vector<std::string> overrides;
};

/// Loads and validates the settings. Keys (file paths, option keys) and their environment
/// variables:
///
/// | key                           | environment variable                      |
/// |-------------------------------|-------------------------------------------|
/// | ads.sdkKey                    | RAGBOTS_ADS_SDK_KEY                       |
/// | ads.bannerAdUnitId            | RAGBOTS_ADS_BANNER_AD_UNIT_ID             |
/// | ads.interstitialAdUnitId      | RAGBOTS_ADS_INTERSTITIAL_AD_UNIT_ID       |
/// | ads.rewardedAdUnitId          | RAGBOTS_ADS_REWARDED_AD_UNIT_ID           |
/// | testAdNetwork.fillRate        | RAGBOTS_TEST_AD_NETWORK_FILL_RATE         |
/// | testAdNetwork.loadLatencySeconds | RAGBOTS_TEST_AD_NETWORK_LOAD_LATENCY_SECONDS |
/// | testAdNetwork.displayFailureRate | RAGBOTS_TEST_AD_NETWORK_DISPLAY_FAILURE_RATE |
/// | testAdNetwork.consentDialogState | RAGBOTS_TEST_AD_NETWORK_CONSENT_DIALOG_STATE |
/// | testAdNetwork.autoCloseSeconds   | RAGBOTS_TEST_AD_NETWORK_AUTO_CLOSE_SECONDS   |
/// | dataDirectory                 | RAGBOTS_DATA_DIRECTORY                    |
///
/// The file is a JSON object with the sections "ads" and "testAdNetwork" and the key
/// "dataDirectory"; every key is optional there, unknown or repeated keys are errors. An empty
/// environment variable counts as unset. After all sources the four account values must be set.
/// A bad value is rejected (the earlier value stays) with an error naming the setting and the
/// source; values are never echoed.
class SettingsLoader {
  public:
    /// Loads from every given source in order, then checks that the account values are set.
    static SettingsResult Load(const SettingsSources& sources);

    /// Applies the settings file text; `source` names it in errors ("settings file PATH").
    static void ApplyFileText(std::string_view text, const std::string& source, Settings& settings,
                              std::vector<SettingsError>& errors);
    /// Applies the file at `path`; an unreadable file is an error.
    static void ApplyFile(const std::string& path, Settings& settings,
                          std::vector<SettingsError>& errors);
    /// Applies the environment variables of the table above that are set and not empty.
    static void ApplyEnvironment(const EnvironmentReader& environment, Settings& settings,
                                 std::vector<SettingsError>& errors);
    /// Applies "key=value" overrides in order.
    static void ApplyOverrides(const std::vector<std::string>& overrides, Settings& settings,
                               std::vector<SettingsError>& errors);
    /// Reports each account value still empty.
    static void CheckComplete(const Settings& settings, std::vector<SettingsError>& errors);

    /// The process environment (std::getenv).
    static EnvironmentReader ProcessEnvironment();
    /// The shipped settings file, assets/settings.json of the source tree.
    static std::string DefaultPath();

    /// True for 86 letters (ASCII), digits or underscores.
    static bool IsValidSdkKey(std::string_view key);
    /// True for 16 hexadecimal digits (either case).
    static bool IsValidAdUnitId(std::string_view id);
};

}  // namespace rb
