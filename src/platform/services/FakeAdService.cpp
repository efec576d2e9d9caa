/*
 * Each operation first appends its name and ad unit id to the shared `calls` list; the SDK key and
 * banner operations then also update plain fields that a test can inspect. Loading or showing a
 * full-screen ad changes nothing else, so a unit becomes ready only when the test puts its id in
 * the matching ready set. `Ops` and `Count` are worked out from `calls` each time they are asked.
 */
#include "platform/services/FakeAdService.hpp"

namespace rb {

void FakeAdService::SetSdkKey(const std::string& key) {
    calls.push_back({"SetSdkKey", ""});
    sdkKey = key;
}

void FakeAdService::Initialize() {
    calls.push_back({"Initialize", ""});
}

void FakeAdService::ShowConsentDialog() {
    calls.push_back({"ShowConsentDialog", ""});
}

void FakeAdService::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    calls.push_back({"CreateBanner", adUnitId});
    BannerView banner;
    banner.adUnitId = adUnitId;
    banner.position = position;
    // Replaces the whole entry, so creating the same unit again drops its earlier colour and shown
    // flag.
    banners[adUnitId] = banner;
}

void FakeAdService::SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) {
    calls.push_back({"SetBannerBackgroundColor", adUnitId});
    // A unit that was never created gets a default entry here instead of an error, so look in
    // `calls` to learn whether `CreateBanner` ran.
    banners[adUnitId].backgroundColor = color;
}

void FakeAdService::ShowBanner(const std::string& adUnitId) {
    calls.push_back({"ShowBanner", adUnitId});
    banners[adUnitId].shown = true;
}

void FakeAdService::LoadInterstitial(const std::string& adUnitId) {
    calls.push_back({"LoadInterstitial", adUnitId});
}

bool FakeAdService::IsInterstitialReady(const std::string& adUnitId) const {
    // `calls` is mutable, which lets this const query record itself.
    calls.push_back({"IsInterstitialReady", adUnitId});
    return readyInterstitials.count(adUnitId) > 0;
}

void FakeAdService::ShowInterstitial(const std::string& adUnitId) {
    calls.push_back({"ShowInterstitial", adUnitId});
}

void FakeAdService::LoadRewardedAd(const std::string& adUnitId) {
    calls.push_back({"LoadRewardedAd", adUnitId});
}

bool FakeAdService::IsRewardedAdReady(const std::string& adUnitId) const {
    calls.push_back({"IsRewardedAdReady", adUnitId});
    return readyRewarded.count(adUnitId) > 0;
}

void FakeAdService::ShowRewardedAd(const std::string& adUnitId) {
    calls.push_back({"ShowRewardedAd", adUnitId});
}

std::vector<std::string> FakeAdService::Ops() const {
    std::vector<std::string> ops;
    for (const auto& call : calls) ops.push_back(call.op);
    return ops;
}

int FakeAdService::Count(const std::string& op) const {
    int n = 0;
    for (const auto& call : calls)
        if (call.op == op) ++n;
    return n;
}

AdInfo FakeAdService::Info(const std::string& adFormat, const std::string& adUnitId,
                           const std::string& networkName) {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = adFormat;
    info.networkName = networkName;
    return info;
}

}  // namespace rb
