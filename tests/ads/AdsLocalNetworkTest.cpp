// The ad managers against the shipped local test network, through the service pump.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ADS.hpp"
#include "ads/AdsFixture.hpp"
#include "platform/services/TestAdNetwork.hpp"

namespace rb::test {
namespace {

// The 15-character prefix plus 71 'x' gives the 86 characters asserted at the start of the test;
// the whole text is searched for in the log at the end.
const std::string kLocalSdkKey = "Local_test_key_" + std::string(71, 'x');

class AdsLocalNetworkTest : public AdsFixture {
  protected:
    AdsLocalNetworkTest() {
        LocalServicesConfig config;
        config.settings.testAdNetwork.fillRate = 1.0;
        config.settings.testAdNetwork.loadLatencySeconds = 0.5;
        config.settings.testAdNetwork.consentDialogState = 1;
        config.settings.testAdNetwork.autoCloseSeconds = 0.0;
        // Load latency is measured in scene time, so it passes only as the test runs frames. The
        // lambda captures the fixture, whose scene outlives these services because base members
        // are destroyed last.
        config.clock = [this] { return scene.GetClock().UnscaledTime(); };
        local = std::make_unique<Services>(config);
        local->prefs = &prefs;
        scene.SetServices(local.get());
    }
    // The scene drops its pointer here, before the member `local` is destroyed; the scene itself
    // goes later, with the base class.
    ~AdsLocalNetworkTest() override { scene.SetServices(nullptr); }

    TestAdNetwork& network() { return *local->LocalAds(); }

    std::unique_ptr<Services> local;
};

TEST_F(AdsLocalNetworkTest, ConsentBannerAndARewardedAdFromLoadToGrant) {
    ASSERT_EQ(kLocalSdkKey.size(), 86u);
    ADS& ads = scene.CreateObject("Ads").AddComponent<ADS>();
    ads.sdkKey = kLocalSdkKey;
    ads.bannerAdUnitId = kBannerUnit;
    AddAnalytics();
    AddRewardManager("Saber");
    RewardedScreens screens = AddRewarded();
    // The two screens start the opposite way round from what is expected after the ad closes, so
    // the later checks prove a real switch.
    screens.assembly->SetActive(false);
    screens.victoryScreen->SetActive(true);

    Run(0.1);
    EXPECT_TRUE(network().IsConsentDialogShowing());
    EXPECT_EQ(prefs.ReadInt("GDPR"), 1);
    const std::optional<BannerView> banner = network().Banner(kBannerUnit);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->position, BannerPosition::BottomCenter);
    EXPECT_EQ(banner->backgroundColor, (AdColor{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(banner->shown);

    // 7.9 s have now run, just short of the first load at 8 s. The next 0.8 s reaches 8.7 s, past
    // that load plus its 0.5 s latency.
    Run(7.8);
    EXPECT_FALSE(network().IsRewardedAdReady(kRewardedUnit));
    Run(0.8);
    ASSERT_TRUE(network().IsRewardedAdReady(kRewardedUnit));

    screens.rewarded->ShowRewardedAd();
    Run(0.1);
    ASSERT_TRUE(network().ShowingAd());
    network().CloseTestAd();
    Run(0.1);
    EXPECT_EQ(prefs.ReadString("Saber"), "true");
    EXPECT_EQ(prefs.ReadInt("rewarded"), 1);
    EXPECT_FALSE(screens.victoryScreen->ActiveSelf());
    EXPECT_TRUE(screens.assembly->ActiveSelf());
    // 0.7 s since the close, enough for the 0.5 s latency of the load that the close requested.
    Run(0.6);
    EXPECT_TRUE(network().IsRewardedAdReady(kRewardedUnit)) << "the next ad is loaded";

    for (const LogLine& line : log.Lines())
        EXPECT_EQ(line.text.find(kLocalSdkKey), std::string::npos) << "the SDK key reached the log";
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace rb::test
