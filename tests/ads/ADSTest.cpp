/*
 * Checks the ADS component against the recording fakes of AdsFixture. A test adds the component
 * and runs one frame so that it starts, then raises the service's initialised event or changes the
 * application focus. It reads the outcome from the recorded calls, the banners, the stored
 * preferences and the clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ADS.hpp"
#include "ads/AdsFixture.hpp"
#include "ads/Rewarded.hpp"

namespace rb::test {
namespace {

const std::string kSdkKey(86, 'k');

class ADSTest : public AdsFixture {
  protected:
    // The fields are set before the first frame, because the component hands over the key when it
    // starts in that frame.
    ADS& AddAds() {
        ADS& ads = scene.CreateObject("Ads").AddComponent<ADS>();
        ads.sdkKey = kSdkKey;
        ads.bannerAdUnitId = kBannerUnit;
        return ads;
    }
};

TEST_F(ADSTest, StartListensThenGivesTheKeyAndInitialises) {
    AddAds();
    scene.Frame(0.02);
    EXPECT_EQ(services.ads.Ops(), (std::vector<std::string>{"SetSdkKey", "Initialize"}));
    EXPECT_EQ(services.ads.sdkKey, kSdkKey);
    EXPECT_EQ(services.ads.initialized.Count(), 1u);
    EXPECT_TRUE(services.ads.banners.empty()) << "no banner before the service is initialised";
}

// Only a row where consent applies and no flag is stored yet expects the dialog.
struct ConsentCase {
    const char* name;
    ConsentDialogState state;
    bool gdprBefore;
    bool expectDialog;
};

class ADSConsentTest : public ADSTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ADSConsentTest, DialogOnlyWhereItAppliesAndOnceThenAWhiteBannerAtTheBottomCentre) {
    const ConsentCase& c = GetParam();
    if (c.gdprBefore) prefs.WriteInt("GDPR", 1);
    AddAds();
    scene.Frame(0.02);
    // Drops the calls made at the start, so the list compared below holds only what the event
    // causes.
    services.ads.calls.clear();

    // The fake only records Initialize, so the test reports the result itself.
    services.ads.initialized.Raise(AdConfiguration{c.state});

    std::vector<std::string> expected{"CreateBanner", "SetBannerBackgroundColor", "ShowBanner"};
    if (c.expectDialog) expected.insert(expected.begin(), "ShowConsentDialog");
    EXPECT_EQ(services.ads.Ops(), expected);
    // Without a dialog no flag is written, so a NotDetermined report leaves the key absent.
    EXPECT_EQ(prefs.Has("GDPR"), c.expectDialog || c.gdprBefore);
    if (prefs.Has("GDPR")) {
        EXPECT_EQ(prefs.ReadInt("GDPR"), 1);
    }

    ASSERT_EQ(services.ads.banners.count(kBannerUnit), 1u);
    const BannerView& banner = services.ads.banners.at(kBannerUnit);
    EXPECT_EQ(banner.position, BannerPosition::BottomCenter);
    EXPECT_EQ(banner.backgroundColor, (AdColor{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(banner.shown);

    // A second report never asks again: the stored flag remembers the dialog.
    services.ads.initialized.Raise(AdConfiguration{c.state});
    EXPECT_EQ(services.ads.Count("ShowConsentDialog"), c.expectDialog ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, ADSConsentTest,
    ::testing::Values(ConsentCase{"AppliesFirstTime", ConsentDialogState::Applies, false, true},
                      ConsentCase{"AppliesAlreadyAsked", ConsentDialogState::Applies, true, false},
                      ConsentCase{"NotDetermined", ConsentDialogState::NotDetermined, false, false},
                      ConsentCase{"DoesNotApply", ConsentDialogState::DoesNotApply, false, false}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return info.param.name; });

TEST_F(ADSTest, GameTimeStandsStillWithoutFocusAndRunsAtExactlyOneWhenItReturns) {
    AddAds();
    Rewarded& rewarded = scene.CreateObject("Rewarded").AddComponent<Rewarded>();
    rewarded.adUnitId = kRewardedUnit;
    scene.Frame(0.02);

    // A scale other than 1 shows that regained focus sets exactly 1 and does not bring back the
    // earlier 0.5.
    scene.GetClock().SetTimeScale(0.5);
    scene.SendApplicationFocus(false);
    EXPECT_EQ(scene.GetClock().TimeScale(), 0.0);
    // Far longer than the 8.1 s that suffice below, so a timer that ignored the time scale would
    // have loaded by now.
    Run(20.0);
    EXPECT_EQ(services.ads.Count("LoadRewardedAd"), 0) << "the first load waits in game time";

    scene.SendApplicationFocus(true);
    EXPECT_EQ(scene.GetClock().TimeScale(), 1.0);
    Run(8.1);
    EXPECT_EQ(services.ads.Count("LoadRewardedAd"), 1);
}

}  // namespace
}  // namespace rb::test
