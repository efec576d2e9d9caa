/*
 * Simulates loading, showing and closing ads locally, with interstitial and rewarded ads sharing
 * one path and told apart by `Kind`. A load marks its unit as loading and waits in `pendingLoads_`
 * until `Tick()` finds it due; a posted task then makes the unit ready or reports no fill. Showing
 * uses up the ready unit and fills `showing_`, a single slot for both kinds, which closing
 * empties. The slot changes at once while the events go through the queue, so a load finishes only
 * if `Tick()` is called and the queue is pumped.
 */
#include "platform/services/TestAdNetwork.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/services/SettingsLoader.hpp"

namespace rb {

TestAdNetwork::TestAdNetwork(GameThreadQueue& queue, GameClock clock,
                             TestAdNetworkSettings settings, std::uint64_t seed)
    : queue_(queue), clock_(std::move(clock)), settings_(settings), random_(seed) {}

// A refused key leaves a key stored earlier in place.
void TestAdNetwork::SetSdkKey(const std::string& sdkKey) {
    if (!SettingsLoader::IsValidSdkKey(sdkKey)) {
        Log::Error("ads: the SDK key must be 86 letters, digits or underscores");
        return;
    }
    sdkKey_ = sdkKey;
}

void TestAdNetwork::Initialize() {
    if (initializeRequested_) return;
    if (sdkKey_.empty()) {
        Log::Error("ads: cannot initialise without a valid SDK key");
        return;
    }
    // Set only after the key check, so a call made without a key can be repeated once one is
    // stored. `initialized_` cannot guard against repeats, because it stays false until the posted
    // task runs.
    initializeRequested_ = true;
    // Keeps the cast below within 0 to 2: a setting of 7 becomes 2, and -1 becomes 0.
    const int state = std::clamp(settings_.consentDialogState, 0, 2);
    Post([this, state] {
        initialized_ = true;
        initialized.Raise(AdConfiguration{static_cast<ConsentDialogState>(state)});
    });
}

void TestAdNetwork::ShowConsentDialog() {
    // A repeated call must not move `consentShownAt_`, or it would put off the auto-close.
    if (consentShowing_) return;
    consentShowing_ = true;
    consentShownAt_ = Now();
}

void TestAdNetwork::CloseConsentDialog() {
    consentShowing_ = false;
}

void TestAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    BannerView banner;
    banner.adUnitId = adUnitId;
    banner.position = position;
    // Creating a banner again for the same unit replaces the old one, dropping its colour and
    // shown state.
    banners_[adUnitId] = banner;
}

void TestAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.backgroundColor = color;
}

void TestAdNetwork::ShowBanner(const std::string& adUnitId) {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.shown = true;
}

std::optional<BannerView> TestAdNetwork::Banner(const std::string& adUnitId) const {
    if (auto it = banners_.find(adUnitId); it != banners_.end()) return it->second;
    return std::nullopt;
}

void TestAdNetwork::LoadInterstitial(const std::string& adUnitId) {
    Load(Kind::Interstitial, adUnitId);
}
bool TestAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(Kind::Interstitial, adUnitId);
}
void TestAdNetwork::ShowInterstitial(const std::string& adUnitId) {
    Show(Kind::Interstitial, adUnitId);
}
void TestAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Load(Kind::Rewarded, adUnitId);
}
bool TestAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(Kind::Rewarded, adUnitId);
}
void TestAdNetwork::ShowRewardedAd(const std::string& adUnitId) {
    Show(Kind::Rewarded, adUnitId);
}

FullScreenAdEvents& TestAdNetwork::EventsOf(Kind kind) {
    if (kind == Kind::Rewarded) return rewarded;
    return interstitial;
}

AdInfo TestAdNetwork::InfoFor(Kind kind, const std::string& adUnitId, bool served) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.adFormat = kind == Kind::Rewarded ? kRewardedFormat : kInterstitialFormat;
    // Only an ad that was really served names the network; a show refused before that leaves the
    // field at its default.
    if (served) info.networkName = kNetworkName;
    return info;
}

bool TestAdNetwork::IsReady(Kind kind, const std::string& adUnitId) const {
    // Uses `find` so that asking about an unknown unit adds no entry to `units_`.
    auto it = units_.find({kind, adUnitId});
    return it != units_.end() && it->second.ready;
}

void TestAdNetwork::Load(Kind kind, const std::string& adUnitId) {
    if (!SettingsLoader::IsValidAdUnitId(adUnitId)) {
        // A malformed id fails without waiting for the latency and never gets an entry in
        // `units_`.
        Post([this, kind, adUnitId] {
            EventsOf(kind).loadFailed.Raise(
                adUnitId, AdErrorInfo{AdErrorInfo::kInvalidAdUnit, "Invalid ad unit id"});
        });
        return;
    }
    Unit& unit = units_[{kind, adUnitId}];
    if (unit.loading || unit.ready) return;
    unit.loading = true;
    // A negative latency counts as 0, making the load due at the next `Tick()`. Without a clock
    // `Now()` stays 0, so a load with a positive latency never comes due.
    const double latency = std::max(0.0, settings_.loadLatencySeconds);
    pendingLoads_.push_back({kind, adUnitId, Now() + latency, nextOrder_++});
}

void TestAdNetwork::FinishLoad(const PendingLoad& load) {
    // Drawn here rather than in the posted task, so draws follow the due order. With a fill rate
    // of 0.5, a draw of 0.3 fills and a draw of 0.5 does not.
    const bool filled = random_.NextDouble() < settings_.fillRate;
    const Kind kind = load.kind;
    const std::string adUnitId = load.adUnitId;
    // The unit turns ready when its callback is delivered, so readiness and the loaded event
    // never disagree.
    Post([this, kind, adUnitId, filled] {
        Unit& unit = units_[{kind, adUnitId}];
        // Both flags are updated before the event is raised, so a handler can show the ad or start
        // a new load straight away.
        unit.loading = false;
        unit.ready = filled;
        if (filled)
            EventsOf(kind).loaded.Raise(adUnitId, InfoFor(kind, adUnitId, true));
        else
            EventsOf(kind).loadFailed.Raise(adUnitId, AdErrorInfo{AdErrorInfo::kNoFill, "No fill"});
    });
}

void TestAdNetwork::Show(Kind kind, const std::string& adUnitId) {
    auto fail = [this, kind, adUnitId](AdErrorInfo error, AdInfo info) {
        Post([this, kind, adUnitId, error, info] {
            EventsOf(kind).displayFailed.Raise(adUnitId, error, info);
        });
    };
    // Checked before readiness, so a show refused here keeps the unit's ready ad for later.
    // Neither refusal draws a random number.
    if (showing_) {
        fail({AdErrorInfo::kAlreadyShowing, "Another ad is already showing"},
             InfoFor(kind, adUnitId, false));
        return;
    }
    if (!IsReady(kind, adUnitId)) {
        fail({AdErrorInfo::kAdNotReady, "Ad not ready"}, InfoFor(kind, adUnitId, false));
        return;
    }
    // Used up before the display draw, so a failed display also costs the ad and needs a new load.
    units_[{kind, adUnitId}].ready = false;
    AdInfo info = InfoFor(kind, adUnitId, true);
    if (random_.NextDouble() < settings_.displayFailureRate) {
        fail({AdErrorInfo::kDisplayFailed, "Test display failure"}, info);
        return;
    }
    showing_ = TestAdView{adUnitId, info.adFormat, Now()};
    showingKind_ = kind;
    // A separate copy, so that only `revenuePaid` carries the amount set here.
    AdInfo paid = info;
    paid.revenue = 0.01;
    Post([this, kind, adUnitId, info, paid] {
        EventsOf(kind).displayed.Raise(adUnitId, info);
        EventsOf(kind).revenuePaid.Raise(adUnitId, paid);
    });
}

void TestAdNetwork::CloseTestAd() {
    if (!showing_) return;
    const Kind kind = showingKind_;
    // Copied before the reset below, which destroys the view that holds the string.
    const std::string adUnitId = showing_->adUnitId;
    const AdInfo info = InfoFor(kind, adUnitId, true);
    showing_.reset();
    Post([this, kind, adUnitId, info] {
        if (kind == Kind::Rewarded)
            rewarded.rewardReceived.Raise(adUnitId, AdReward{"reward", 1}, info);
        EventsOf(kind).hidden.Raise(adUnitId, info);
    });
}

// Leaves the ad on screen, so each further click posts another event.
void TestAdNetwork::ClickTestAd() {
    if (!showing_) return;
    const Kind kind = showingKind_;
    const std::string adUnitId = showing_->adUnitId;
    const AdInfo info = InfoFor(kind, adUnitId, true);
    Post([this, kind, adUnitId, info] { EventsOf(kind).clicked.Raise(adUnitId, info); });
}

void TestAdNetwork::Tick() {
    const double now = Now();
    std::vector<PendingLoad> due;
    // Moves the loads still waiting to the front and the due ones to the back; a load due exactly
    // now counts as due.
    auto split = std::stable_partition(pendingLoads_.begin(), pendingLoads_.end(),
                                       [now](const PendingLoad& load) { return load.dueAt > now; });
    due.assign(split, pendingLoads_.end());
    pendingLoads_.erase(split, pendingLoads_.end());
    // Request order is not enough, as the latency may change between loads: one requested at 10
    // with latency 5 is due at 15, one requested at 11 with latency 1 at 12, so the second
    // finishes first. Equal times fall back to request order, which keeps the random draws
    // repeatable.
    std::sort(due.begin(), due.end(), [](const PendingLoad& a, const PendingLoad& b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    for (const auto& load : due) FinishLoad(load);

    const double autoClose = settings_.autoCloseSeconds;
    // Zero or less turns auto-close off. A rewarded ad that times out closes through
    // `CloseTestAd()` too, so it still gives its reward.
    if (autoClose > 0.0) {
        if (showing_ && now >= showing_->shownAt + autoClose) CloseTestAd();
        if (consentShowing_ && now >= consentShownAt_ + autoClose) CloseConsentDialog();
    }
}

}  // namespace rb
