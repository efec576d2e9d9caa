#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdService.hpp"
#include "platform/services/GameClock.hpp"
#include "platform/services/GameThreadQueue.hpp"
#include "platform/services/Random.hpp"
#include "platform/services/TestAdNetworkSettings.hpp"

namespace rb {

/// The full-screen test ad currently on screen, as a renderer draws it.
struct TestAdView {
    std::string adUnitId;
    /// `TestAdNetwork::kInterstitialFormat` or `kRewardedFormat`.
    std::string adFormat;
    /// Game time at which it appeared, in seconds.
    double shownAt = 0.0;
};

/// The shipped ad service: a local test network. Loads succeed with the fill rate after the load
/// latency; shows of a ready ad fail with the display failure rate, otherwise put a full-screen
/// test ad up until the player or a script closes it (`CloseTestAd`) or it times out. Decisions
/// draw from a random source seeded at construction, so a run is repeatable.
///
/// Event order for one ad: load → `loaded` or `loadFailed` (after the latency); show →
/// `displayed`, `revenuePaid` (next pump) or `displayFailed`; close → `rewardReceived`
/// (rewarded only), `hidden` (next pump). A shown ad is used up: the next show needs a new load.
/// Every callback is posted to the queue; due work is found by `Tick()`.
class TestAdNetwork : public AdService {
  public:
    static constexpr const char* kNetworkName = "Ragbots Test Network";
    static constexpr const char* kInterstitialFormat = "INTERSTITIAL";
    static constexpr const char* kRewardedFormat = "REWARDED";

    /// `queue` must outlive this object; `clock` gives game time in seconds; `seed` fixes the
    /// fill and display-failure decisions.
    TestAdNetwork(GameThreadQueue& queue, GameClock clock, TestAdNetworkSettings settings = {},
                  std::uint64_t seed = 1);

    /// Stores a well-formed key; a malformed one is refused with an error line (never echoing
    /// it) and initialisation will not happen.
    void SetSdkKey(const std::string& sdkKey) override;
    /// Raises `initialized` at the next pump with the configured consent-dialog state. Needs a
    /// key; without one it writes an error line and never initialises. Later calls are ignored.
    void Initialize() override;
    void ShowConsentDialog() override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    /// Ignored for a banner never created.
    void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) override;
    /// Ignored for a banner never created.
    void ShowBanner(const std::string& adUnitId) override;

    /// A load for a unit already loading or ready is ignored. A malformed unit id fails the load.
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;

    /// Finishes the loads whose latency has passed (in the order they are due) and closes the
    /// test ad and the consent dialog once their auto-close time has passed.
    void Tick() override;

    /// Closes the test ad on screen, as the player's close button does; its `rewardReceived`
    /// (rewarded) and `hidden` follow at the next pump. Does nothing when no test ad is up.
    void CloseTestAd();
    /// Clicks the test ad on screen (`clicked` at the next pump). Does nothing when none is up.
    void ClickTestAd();
    /// Closes the consent dialog. Does nothing when it is not up.
    void CloseConsentDialog();

    /// True when a well-formed SDK key has been given.
    bool HasSdkKey() const { return !sdkKey_.empty(); }
    /// True once `initialized` has been raised.
    bool IsInitialized() const { return initialized_; }
    /// True while the consent dialog is up.
    bool IsConsentDialogShowing() const { return consentShowing_; }
    /// The test ad on screen, if any.
    const std::optional<TestAdView>& ShowingAd() const { return showing_; }
    /// The banner of the unit, if created.
    std::optional<BannerView> Banner(const std::string& adUnitId) const;
    /// Current behaviour settings.
    const TestAdNetworkSettings& Behaviour() const { return settings_; }
    /// Changes the behaviour for later decisions (a script may turn the fill rate down); loads
    /// already pending keep their due time.
    void SetBehaviour(const TestAdNetworkSettings& settings) { settings_ = settings; }

  private:
    enum class Kind { Interstitial, Rewarded };
    using UnitKey = std::pair<Kind, std::string>;
    struct Unit {
        bool loading = false;
        bool ready = false;
    };
    struct PendingLoad {
        Kind kind;
        std::string adUnitId;
        double dueAt = 0.0;
        std::uint64_t order = 0;
    };

    void Load(Kind kind, const std::string& adUnitId);
    bool IsReady(Kind kind, const std::string& adUnitId) const;
    void Show(Kind kind, const std::string& adUnitId);
    void FinishLoad(const PendingLoad& load);
    FullScreenAdEvents& EventsOf(Kind kind);
    AdInfo InfoFor(Kind kind, const std::string& adUnitId, bool served) const;
    double Now() const { return clock_ ? clock_() : 0.0; }
    void Post(std::function<void()> task) { queue_.Post(lifetime_, std::move(task)); }

    GameThreadQueue& queue_;
    GameClock clock_;
    TestAdNetworkSettings settings_;
    Random random_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    std::string sdkKey_;
    bool initializeRequested_ = false;
    bool initialized_ = false;
    bool consentShowing_ = false;
    double consentShownAt_ = 0.0;
    std::map<std::string, BannerView> banners_;
    std::map<UnitKey, Unit> units_;
    std::vector<PendingLoad> pendingLoads_;
    std::uint64_t nextOrder_ = 0;
    std::optional<TestAdView> showing_;
    Kind showingKind_ = Kind::Interstitial;
};

}  // namespace rb
