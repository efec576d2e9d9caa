// Feeds arbitrary bytes to the settings loader as a settings file, then as "key=value" options
// (one per line). Loading must never crash, and whatever it accepts must be valid.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/SettingsLoader.hpp"

namespace {

void Check(bool condition) {
    // Unlike assert, abort also stops a build with NDEBUG, and the fuzzer records it as a crash.
    if (!condition) std::abort();
}

void CheckValid(const rb::Settings& s) {
    const auto& ads = s.ads;
    // An empty key or id is accepted as not set; only a non-empty one has to pass the loader's own
    // check.
    Check(ads.sdkKey.empty() || rb::SettingsLoader::IsValidSdkKey(ads.sdkKey));
    for (const auto* id : {&ads.bannerAdUnitId, &ads.interstitialAdUnitId, &ads.rewardedAdUnitId})
        Check(id->empty() || rb::SettingsLoader::IsValidAdUnitId(*id));
    const auto& net = s.testAdNetwork;
    Check(net.fillRate >= 0.0 && net.fillRate <= 1.0);
    Check(net.displayFailureRate >= 0.0 && net.displayFailureRate <= 1.0);
    // Infinity would pass a lower bound alone, hence isfinite. The rates above need no such test,
    // since NaN fails both comparisons and infinity one of them.
    Check(std::isfinite(net.loadLatencySeconds) && net.loadLatencySeconds >= 0.0);
    Check(std::isfinite(net.autoCloseSeconds) && net.autoCloseSeconds >= 0.0);
    Check(net.consentDialogState >= 0 && net.consentDialogState <= 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    rb::Settings fromFile;
    std::vector<rb::SettingsError> errors;
    rb::SettingsLoader::ApplyFileText(text, "settings file fuzz.json", fromFile, errors);
    // Runs even when errors were reported: rejected input must leave valid settings behind as
    // well.
    CheckValid(fromFile);
    for (const auto& error : errors) Check(!error.Text().empty());

    std::vector<std::string> options;
    std::size_t start = 0;
    // With <=, a final newline yields one last empty option: "a=1\n" gives "a=1" and "". Empty
    // input gives a single empty option, and 64 options is the limit.
    while (start <= text.size() && options.size() < 64) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        options.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    rb::Settings fromOptions;
    rb::SettingsLoader::ApplyOverrides(options, fromOptions, errors);
    CheckValid(fromOptions);
    return 0;
}
