// Behaviour the rewarded and the interstitial managers share: the first load, the retry law,
// the show calls, display failures and the completed-ad counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsFixture.hpp"
#include "platform/services/ParamMap.hpp"

namespace rb::test {
namespace {

enum class Kind { Rewarded, Interstitial };

// Runs every test body once per ad kind. The helpers hide the kind's event set, ad unit and
// operation name, so one body states the rule for both managers.
class FullScreenAdTest : public AdsFixture, public ::testing::WithParamInterface<Kind> {
  protected:
    // Sets exactly one of the two manager pointers. The helpers below tell the kind by whether
    // `rewarded_` is null, so they are valid only after this has run.
    void SetUp() override {
        AddAnalytics();
        AddRewardManager("Jainsaw");
        if (GetParam() == Kind::Rewarded)
            rewarded_ = AddRewarded().rewarded;
        else
            interstitial_ = &AddInterstitial();
    }

    FullScreenAdEvents& Events() {
        if (rewarded_) return services.ads.rewarded;
        return services.ads.interstitial;
    }
    const std::string& Unit() const { return rewarded_ ? kRewardedUnit : kInterstitialUnit; }
    std::string LoadOp() const { return rewarded_ ? "LoadRewardedAd" : "LoadInterstitial"; }
    int Loads() const { return services.ads.Count(LoadOp()); }
    // Reads the manager's own failure counter, which the retry test compares with the number of
    // failures raised.
    int RetryAttempt() const {
        return rewarded_ ? rewarded_->retryAttempt : interstitial_->retryAttempt;
    }
    AdInfo Info() const {
        return FakeAdService::Info(rewarded_ ? "REWARDED" : "INTERSTITIAL", Unit());
    }

    Rewarded* rewarded_ = nullptr;
    Interstitial* interstitial_ = nullptr;
};

TEST_P(FullScreenAdTest, FirstLoadComesEightSecondsAfterStart) {
    // Brackets the moment from both sides: no load at 7.9 s, exactly one at 8.1 s.
    Run(7.9);
    EXPECT_EQ(Loads(), 0);
    Run(0.2);
    ASSERT_EQ(Loads(), 1);
    // Only the latest call is compared, so other calls made to the service during start-up do not
    // matter.
    EXPECT_EQ(services.ads.calls.back(), (FakeAdService::Call{LoadOp(), Unit()}));
}

TEST_P(FullScreenAdTest, FailedLoadsRetryAfterDoublingDelaysCappedAtSixtyFour) {
    Run(8.1);
    ASSERT_EQ(Loads(), 1);
    // The delay is 2 to the power of the failure count, with the exponent held at 6: the first
    // failure waits 2 s, the sixth 64 s, and the seventh 64 s rather than 128 s.
    const double delays[] = {2, 4, 8, 16, 32, 64, 64};
    int failures = 0;
    for (double delay : delays) {
        SCOPED_TRACE("failure " + std::to_string(failures + 1));
        Events().loadFailed.Raise(Unit(), AdErrorInfo{AdErrorInfo::kNoFill, "no fill"});
        // The attempt counter itself is not capped: it reads 7 after the seventh failure although
        // the delay stopped growing at the sixth.
        EXPECT_EQ(RetryAttempt(), ++failures);
        const int before = Loads();
        // A single long frame ends 0.05 s before the retry is due and the next one passes it by
        // 0.05 s. For the first failure that is 1.95 s, then 2.05 s.
        scene.Frame(delay - 0.05);
        EXPECT_EQ(Loads(), before) << "retried too early";
        scene.Frame(0.1);
        EXPECT_EQ(Loads(), before + 1) << "not retried after " << delay << " s";
    }

    // A success starts the law again.
    Events().loaded.Raise(Unit(), Info());
    EXPECT_EQ(RetryAttempt(), 0);
    // The seven failures before the success are forgotten, so this one waits 2 s again instead of
    // 64 s.
    Events().loadFailed.Raise(Unit(), AdErrorInfo{AdErrorInfo::kNoFill, "no fill"});
    const int before = Loads();
    scene.Frame(1.95);
    EXPECT_EQ(Loads(), before);
    scene.Frame(0.1);
    EXPECT_EQ(Loads(), before + 1);
}

// A success resets the attempt counter but does not cancel a retry already scheduled, so one more
// load goes out 2 s after the failure.
TEST_P(FullScreenAdTest, PendingRetryStillRunsAfterALoadSucceeded) {
    Run(8.1);
    Events().loadFailed.Raise(Unit(), AdErrorInfo{AdErrorInfo::kNoFill, "no fill"});
    Events().loaded.Raise(Unit(), Info());
    const int before = Loads();
    Run(2.1);
    EXPECT_EQ(Loads(), before + 1);
}

TEST_P(FullScreenAdTest, DisplayFailureRequestsALoadAtOnceAndStoresNothing) {
    Run(8.1);
    const int before = Loads();
    Events().displayFailed.Raise(Unit(), AdErrorInfo{AdErrorInfo::kDisplayFailed, "failed"},
                                 Info());
    // The load is counted before any further frame runs: a display failure skips the retry delay
    // that a load failure has.
    EXPECT_EQ(Loads(), before + 1);
    EXPECT_TRUE(AdKeys().empty()) << "no unlock and no count for an ad never shown";
}

TEST_P(FullScreenAdTest, CloseCountsTheAdAndRequestsTheNextOne) {
    Run(8.1);
    const int before = Loads();
    // The event is raised without showing an ad first; the managers act on the close event alone.
    Events().hidden.Raise(Unit(), Info());
    EXPECT_EQ(prefs.ReadInt("rewarded"), 1);
    EXPECT_EQ(Loads(), before + 1);
    // One completed ad lies below the first milestone of five, so nothing goes to attribution yet.
    EXPECT_TRUE(services.attribution.events.empty());
}

TEST_P(FullScreenAdTest, LoadFailureIsReportedToBothAnalyticsWithTheReachabilityFlag) {
    services.device.reachability = Reachability::NotReachable;
    Run(8.1);
    // Both recorders are emptied after start-up, so the exact comparisons below see only what the
    // load failure adds.
    services.designAnalytics.events.clear();  // the game start report
    services.eventAnalytics.events.clear();
    Events().loadFailed.Raise(Unit(), AdErrorInfo{AdErrorInfo::kNoFill, "no fill"});
    const ParamMap expected{
        {"ad_type", rewarded_ ? "rewarded" : "interstitial"}, {"result", "fail"}, {"internet", 0}};
    ASSERT_EQ(services.designAnalytics.events.size(), 1u);
    EXPECT_EQ(services.designAnalytics.events[0].name, "video_ads_ready");
    EXPECT_EQ(services.designAnalytics.events[0].fields, expected);
    EXPECT_EQ(services.eventAnalytics.events,
              (std::vector<FakeEventAnalytics::Event>{{"video_ads_ready", expected}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullScreenAdTest,
                         ::testing::Values(Kind::Rewarded, Kind::Interstitial),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::Rewarded ? "Rewarded" : "Interstitial";
                         });

// Calls the shared parameter builder directly, with no scene or manager. Both kinds of connection
// give 1 and only NotReachable gives 0, whichever ad type is named.
TEST(LoadFailedParameters, InternetFlagFollowsReachabilityInAFixedOrder) {
    struct Case {
        Reachability reachability;
        std::int32_t internet;
    };
    const Case cases[] = {{Reachability::NotReachable, 0},
                          {Reachability::ReachableViaCarrierDataNetwork, 1},
                          {Reachability::ReachableViaLocalAreaNetwork, 1}};
    FakeServices services;
    for (const char* adType : {"rewarded", "interstitial"}) {
        for (const Case& c : cases) {
            services.device.reachability = c.reachability;
            const ParamMap expected{
                {"ad_type", adType}, {"result", "fail"}, {"internet", c.internet}};
            EXPECT_EQ(Rewarded::LoadFailedParameters(adType, services.hub), expected)
                << adType << " with reachability " << static_cast<int>(c.reachability);
        }
    }
}

class CompletedAdCounterTest : public AdsFixture {};

// The closes alternate, odd ones rewarded and even ones interstitial, so the count can reach 35
// only if both managers write the same stored key.
TEST_F(CompletedAdCounterTest, BothKindsShareTheCounterAndTheAttributionMilestones) {
    AddAnalytics();
    AddRewardManager("Jainsaw");
    AddRewarded();
    AddInterstitial();
    scene.Frame(0.02);

    std::vector<FakeAttribution::Event> expected;
    for (int n = 1; n <= 35; ++n) {
        if (n % 2)
            services.ads.rewarded.hidden.Raise(kRewardedUnit,
                                               FakeAdService::Info("REWARDED", kRewardedUnit));
        else
            services.ads.interstitial.hidden.Raise(
                kInterstitialUnit, FakeAdService::Info("INTERSTITIAL", kInterstitialUnit));
        // Stops at the first wrong count, since each later round builds on it.
        ASSERT_EQ(prefs.ReadInt("rewarded"), n);
        // Reports are due at exactly these counts. The 5th close is a rewarded ad and the 10th,
        // 20th and 30th are interstitials, so milestones are seen from both managers.
        if (n == 5 || n == 10 || n == 20 || n == 30) {
            const std::string digits = std::to_string(n);
            expected.push_back({"ads_viewed_" + digits, {{"ads_count", digits}}});
        }
        // Comparing the whole history after each close catches a repeated or extra report as well
        // as a missing one; for example, close 6 must still leave only the report for 5.
        EXPECT_EQ(services.attribution.events, expected) << "after close " << n;
    }
}

TEST_F(CompletedAdCounterTest, CounterAtTheLargestIntegerStaysThere) {
    // The largest 32-bit signed value: adding one would overflow, so the counter must hold, and no
    // milestone may be reported.
    prefs.WriteInt("rewarded", 2147483647);
    Rewarded::CountCompletedAd(services.hub);
    EXPECT_EQ(prefs.ReadInt("rewarded"), 2147483647);
    EXPECT_TRUE(services.attribution.events.empty());
}

}  // namespace
}  // namespace rb::test
