/*
 * Drives a simulated ad network through loads, shows, closes, initialisation, banners and the
 * consent dialog, and checks what it reports. Make builds a network on a hand-moved clock and a
 * callback queue and subscribes recorders that append to trace. Frame then moves time, ticks the
 * network and pumps the queue, so a test decides exactly when callbacks arrive. Callback order is
 * checked by comparing trace with expected strings, while banner and dialog state is read straight
 * from the network. A test must call Make before it uses net, which starts out null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ManualClock.hpp"
#include "platform/core/Log.hpp"
#include "platform/services/GameThreadQueue.hpp"
#include "platform/services/TestAdNetwork.hpp"

namespace rb {
namespace {

const std::string kUnit = "00000000000000aa";
// The 80 letters and the six-character tail give 86 characters, the same length as the bad key
// used further down, so length alone cannot tell the two apart.
const std::string kKey = std::string(80, 'k') + "_0SEC9";

// Records every callback of both full-screen kinds as "kind.event[ code]".
class TestAdNetworkTest : public ::testing::Test {
  protected:
    // Replaces any earlier network but keeps the clock, the queue and the trace, so a test that
    // calls it repeatedly has to clear trace itself.
    void Make(TestAdNetworkSettings settings, std::uint64_t seed = 1) {
        net = std::make_unique<TestAdNetwork>(queue, clock.Fn(), settings, seed);
        Record("interstitial", net->interstitial);
        Record("rewarded", net->rewarded);
        // Subscribed apart from Record, because this callback carries an AdReward that the shared
        // recorder has no parameter for.
        net->rewarded.rewardReceived.Subscribe(
            [this](const std::string&, const AdReward&, const AdInfo&) {
                trace.push_back("rewarded.rewardReceived");
            });
    }

    void Record(const std::string& kind, FullScreenAdEvents& events) {
        // Builds one recorder per event name. The kind is captured by value because the recorders
        // run long after Record has returned; name may stay a pointer because only string literals
        // are passed.
        auto plain = [this, kind](const char* name) {
            return [this, kind, name](const std::string& unit, const AdInfo& info) {
                // The unit arrives twice, as an argument and inside the info, and the two must
                // agree for each event recorded here.
                EXPECT_EQ(unit, info.adUnitId);
                trace.push_back(kind + "." + name);
                lastInfo = info;
            };
        };
        events.loaded.Subscribe(plain("loaded"));
        events.displayed.Subscribe(plain("displayed"));
        events.clicked.Subscribe(plain("clicked"));
        events.hidden.Subscribe(plain("hidden"));
        events.revenuePaid.Subscribe(plain("revenuePaid"));
        events.loadFailed.Subscribe([this, kind](const std::string&, const AdErrorInfo& error) {
            trace.push_back(kind + ".loadFailed " + std::to_string(error.code));
        });
        events.displayFailed.Subscribe(
            [this, kind](const std::string&, const AdErrorInfo& error, const AdInfo&) {
                trace.push_back(kind + ".displayFailed " + std::to_string(error.code));
            });
    }

    // The order matters: time moves first so that Tick sees what has fallen due, and Pump comes
    // last so that whatever Tick queues is delivered within the same frame.
    void Frame(double seconds) {
        clock.now += seconds;
        net->Tick();
        queue.Pump();
    }

    // The clock and the queue are declared before net, which is built from both, so they are
    // destroyed after it.
    test::ManualClock clock;
    GameThreadQueue queue;
    std::unique_ptr<TestAdNetwork> net;
    std::vector<std::string> trace;
    // Set by the plain events only; a failed load or display leaves the previous info here.
    AdInfo lastInfo;
};

struct FlowCase {
    const char* name;
    double fillRate;
    double displayFailureRate;
    bool rewarded;
    std::vector<std::string> expected;
};

TEST_F(TestAdNetworkTest, LoadShowCloseDeliversCallbacksInOrderWithConfiguredFailures) {
    const FlowCase cases[] = {
        {"no fill", 0.0, 0.0, true, {"rewarded.loadFailed 204", "rewarded.displayFailed -24"}},
        {"display failure", 1.0, 1.0, true, {"rewarded.loaded", "rewarded.displayFailed -4205"}},
        {"rewarded success",
         1.0,
         0.0,
         true,
         {"rewarded.loaded", "rewarded.displayed", "rewarded.revenuePaid",
          "rewarded.rewardReceived", "rewarded.hidden"}},
        {"interstitial success",
         1.0,
         0.0,
         false,
         {"interstitial.loaded", "interstitial.displayed", "interstitial.revenuePaid",
          "interstitial.hidden"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        TestAdNetworkSettings settings;
        settings.fillRate = c.fillRate;
        settings.displayFailureRate = c.displayFailureRate;
        settings.loadLatencySeconds = 0.5;
        // Zero turns closing by itself off, so the hidden event has to come from CloseTestAd.
        settings.autoCloseSeconds = 0.0;
        Make(settings);
        // Each request is answered only by a later pump, never inside the call.
        const auto before = [&] { return trace.size(); };
        std::size_t n = before();
        c.rewarded ? net->LoadRewardedAd(kUnit) : net->LoadInterstitial(kUnit);
        // The clock has not moved, so even a pump must deliver nothing yet.
        queue.Pump();
        EXPECT_EQ(trace.size(), n) << "answered before the latency passed";
        // Moves time by exactly the load latency, so this also checks that a load is due at the
        // limit and not only after it.
        Frame(0.5);
        n = before();
        c.rewarded ? net->ShowRewardedAd(kUnit) : net->ShowInterstitial(kUnit);
        EXPECT_EQ(trace.size(), n);
        Frame(0.1);
        n = before();
        // In the two failure rows no ad is up, and closing must then add nothing to the trace.
        net->CloseTestAd();
        EXPECT_EQ(trace.size(), n);
        Frame(0.1);
        EXPECT_EQ(trace, c.expected);
    }
}

TEST_F(TestAdNetworkTest, AdInfoCarriesFormatNetworkAndUnit) {
    Make({});
    net->LoadRewardedAd(kUnit);
    // Relies on the default settings filling the request within one second.
    Frame(1.0);
    EXPECT_EQ(lastInfo.adFormat, "REWARDED");
    EXPECT_EQ(lastInfo.networkName, TestAdNetwork::kNetworkName);
    EXPECT_EQ(lastInfo.adUnitId, kUnit);
    EXPECT_TRUE(net->IsRewardedAdReady(kUnit));
    EXPECT_FALSE(net->IsInterstitialReady(kUnit));
}

TEST_F(TestAdNetworkTest, TestAdIsReadableWhileUpAndClosesByItselfAfterTheTimeout) {
    TestAdNetworkSettings settings;
    settings.loadLatencySeconds = 2.0;
    settings.autoCloseSeconds = 3.0;
    Make(settings);
    net->LoadInterstitial(kUnit);
    Frame(1.0);
    EXPECT_TRUE(trace.empty());
    Frame(1.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"interstitial.loaded"}));
    net->ShowInterstitial(kUnit);
    // The ad counts as showing as soon as the show call returns, before any pump has delivered the
    // displayed event.
    ASSERT_TRUE(net->ShowingAd().has_value());
    EXPECT_EQ(net->ShowingAd()->adFormat, "INTERSTITIAL");
    EXPECT_EQ(net->ShowingAd()->adUnitId, kUnit);
    // 2.5 of the 3.0 seconds have passed here; the next half second reaches the timeout exactly.
    Frame(2.5);
    EXPECT_TRUE(net->ShowingAd().has_value());
    Frame(0.5);
    EXPECT_FALSE(net->ShowingAd().has_value());
    EXPECT_EQ(trace.back(), "interstitial.hidden");
}

TEST_F(TestAdNetworkTest, ShownAdIsUsedUpAndASecondShowWhileUpFails) {
    TestAdNetworkSettings settings;
    settings.autoCloseSeconds = 0.0;
    Make(settings);
    net->LoadRewardedAd(kUnit);
    net->LoadRewardedAd(kUnit);  // already loading: ignored
    Frame(1.0);
    net->LoadRewardedAd(kUnit);  // already ready: ignored
    net->LoadInterstitial(kUnit);
    Frame(1.0);
    net->ShowRewardedAd(kUnit);
    net->ShowInterstitial(kUnit);  // the rewarded ad is up
    Frame(0.1);
    EXPECT_FALSE(net->IsRewardedAdReady(kUnit));
    // The refused show did not use up the interstitial, which can still be shown later.
    EXPECT_TRUE(net->IsInterstitialReady(kUnit));
    // A single "rewarded.loaded" for three load calls shows that the ignored ones get no callback
    // of their own.
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded.loaded", "interstitial.loaded",
                                               "rewarded.displayed", "rewarded.revenuePaid",
                                               "interstitial.displayFailed -23"}));
}

TEST_F(TestAdNetworkTest, MalformedAdUnitFailsTheLoad) {
    Make({});
    net->LoadInterstitial("not-a-unit");
    Frame(1.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"interstitial.loadFailed -5603"}));
}

TEST_F(TestAdNetworkTest, SameSeedGivesTheSameFillDecisions) {
    // Plays 64 loads on a new network with the given seed and returns a copy of the trace, which
    // the next call clears.
    auto outcomes = [this](std::uint64_t seed) {
        TestAdNetworkSettings settings;
        settings.fillRate = 0.5;
        settings.autoCloseSeconds = 0.0;
        trace.clear();
        Make(settings, seed);
        for (int i = 0; i < 64; ++i) {
            net->LoadInterstitial(kUnit);
            Frame(1.0);
            // A filled ad is shown and closed at once, since a load is ignored while an ad is
            // ready. Without this the first fill would end the run of decisions.
            if (net->IsInterstitialReady(kUnit)) {
                net->ShowInterstitial(kUnit);
                net->CloseTestAd();
                Frame(0.1);
            }
        }
        return trace;
    };
    const auto first = outcomes(99);
    EXPECT_EQ(outcomes(99), first);
    EXPECT_NE(outcomes(100), first);
    int filled = 0;
    for (const auto& t : first) filled += t == "interstitial.loaded";
    // Half of 64 loads is 32 on average, so the limits of 11 to 53 catch a fill rate that is
    // ignored or badly skewed.
    EXPECT_GT(filled, 10);
    EXPECT_LT(filled, 54);
}

TEST_F(TestAdNetworkTest, InitialisationReportsConsentStateToEveryListenerInOrder) {
    TestAdNetworkSettings settings;
    settings.consentDialogState = 1;
    Make(settings);
    std::vector<std::string> calls;
    net->initialized.Subscribe([&](const AdConfiguration& c) {
        calls.push_back("first " + std::to_string(static_cast<int>(c.consentDialogState)));
    });
    net->initialized.Subscribe([&](const AdConfiguration&) { calls.push_back("second"); });
    net->SetSdkKey(kKey);
    net->Initialize();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(net->IsInitialized());
    queue.Pump();
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second"}));
    EXPECT_TRUE(net->IsInitialized());
    // Initialising a second time must notify nobody: the count stays at two instead of reaching
    // four.
    net->Initialize();
    queue.Pump();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TestAdNetworkTest, MalformedOrMissingKeyPreventsInitialisationWithoutEchoingIt) {
    Make({});
    LogCapture capture;
    int initialised = 0;
    net->initialized.Subscribe([&](const AdConfiguration&) { ++initialised; });
    // The prefix is a marker to search the log for.
    const std::string badKey = "SECRET-" + std::string(79, 'x');
    net->SetSdkKey(badKey);
    net->Initialize();
    queue.Pump();
    EXPECT_EQ(initialised, 0);
    // A refused key is not kept, so the network still counts as having none.
    EXPECT_FALSE(net->HasSdkKey());
    const auto errors = capture.Texts(LogLevel::Error);
    EXPECT_EQ(errors.size(), 2u);
    // Looks at lines of every level, not just the errors, for a trace of the key.
    for (const auto& line : capture.Lines())
        EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
}

TEST_F(TestAdNetworkTest, BannerAndConsentDialogStateIsReadable) {
    TestAdNetworkSettings settings;
    settings.autoCloseSeconds = 2.0;
    Make(settings);
    EXPECT_FALSE(net->Banner(kUnit).has_value());
    net->SetBannerBackgroundColor(kUnit, {1, 1, 1, 1});  // not created: ignored
    net->CreateBanner(kUnit, BannerPosition::BottomCenter);
    EXPECT_FALSE(net->Banner(kUnit)->shown);
    net->SetBannerBackgroundColor(kUnit, {1, 1, 1, 1});
    net->ShowBanner(kUnit);
    const auto banner = net->Banner(kUnit);
    EXPECT_TRUE(banner->shown);
    EXPECT_EQ(banner->position, BannerPosition::BottomCenter);
    EXPECT_EQ(banner->backgroundColor, (AdColor{1, 1, 1, 1}));

    net->ShowConsentDialog();
    EXPECT_TRUE(net->IsConsentDialogShowing());
    // The dialog follows the same autoCloseSeconds setting as the ads, here 2.0.
    Frame(2.0);
    EXPECT_FALSE(net->IsConsentDialogShowing());
    net->ShowConsentDialog();
    // Closing by hand takes effect at once, with no frame in between.
    net->CloseConsentDialog();
    EXPECT_FALSE(net->IsConsentDialogShowing());
}

}  // namespace
}  // namespace rb
