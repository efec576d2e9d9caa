/*
 * Covers what is particular to the interstitial manager: the order of service calls around a show,
 * and what a close leaves in the store. Each test starts with the offer tag set to "Saber" and one
 * frame already run. The fake ad service records calls in order and lets a test mark a unit as
 * ready.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsFixture.hpp"
#include "ads/Interstitial.hpp"

namespace rb::test {
namespace {

class InterstitialTest : public AdsFixture {
  protected:
    void SetUp() override {
        AddAnalytics();
        AddRewardManager("Saber");
        interstitial = &AddInterstitial();
        scene.Frame(0.02);
    }
    Interstitial* interstitial = nullptr;
};

TEST_F(InterstitialTest, ShowAsksForTheAdReadyOrNotAndLoadsAroundIt) {
    using Calls = std::vector<FakeAdService::Call>;
    const FakeAdService::Call ask{"IsInterstitialReady", kInterstitialUnit};
    const FakeAdService::Call load{"LoadInterstitial", kInterstitialUnit};
    const FakeAdService::Call show{"ShowInterstitial", kInterstitialUnit};
    struct Case {
        bool ready;
        Calls expected;
    };
    // The show request goes out even when the ad is not ready, with an extra load before it; in
    // both cases a load follows the show.
    const Case cases[] = {{true, {ask, show, load}}, {false, {ask, load, show, load}}};
    for (const Case& c : cases) {
        // Recorded calls and readiness would carry over from the previous case, so both are reset.
        services.ads.calls.clear();
        services.ads.readyInterstitials.clear();
        if (c.ready) services.ads.readyInterstitials.insert(kInterstitialUnit);
        interstitial->ShowInterstitial();
        EXPECT_EQ(services.ads.calls, c.expected) << "ready " << c.ready;
    }
}

TEST_F(InterstitialTest, CloseUnlocksNothingAndLeavesTheOfferTagAlone) {
    services.ads.interstitial.hidden.Raise(kInterstitialUnit,
                                           FakeAdService::Info("INTERSTITIAL", kInterstitialUnit));
    // The single key is the completed-ad counter read below, so no unlock for "Saber" was stored.
    EXPECT_EQ(AdKeys().size(), 1u);
    EXPECT_EQ(prefs.ReadInt("rewarded"), 1);
    EXPECT_EQ(RewardManager::singletone->objectTag, "Saber");
}

}  // namespace
}  // namespace rb::test
