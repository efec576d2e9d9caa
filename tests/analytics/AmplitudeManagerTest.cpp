/*
 * Checks the names, parameters and order of the analytics events AmplitudeManager sends to two
 * services, recorded as "event" and "design". Its start counts the launch and begins a report for
 * each minute of game time, pausing and resuming send session events, and the game and the ads
 * call the remaining senders directly. The launch count, registration date and play-time count
 * live in the preferences, so they carry over a relaunch. Tests usually clear the recorded calls
 * after Start, because starting already sends "game_start".
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/AmplitudeManager.hpp"
#include "platform/services/AdTypes.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::AnalyticsCall;
using test::GameFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AmplitudeManagerTest : public ::testing::Test {
  protected:
    // Adds the manager and runs the first frame, in which it starts.
    AmplitudeManager& Start() {
        AmplitudeManager& manager = fx.Add<AmplitudeManager>("Analytics");
        fx.Frame();
        return manager;
    }

    GameFixture fx;
};

// Awaken alone must initialise the service, ahead of the first frame in which the manager starts
// and sends events. The count staying at 1 after that frame shows that the start does not
// initialise it again.
TEST_F(AmplitudeManagerTest, CreationInitialisesTheDesignServiceBeforeAnyEvent) {
    fx.Add<AmplitudeManager>("Analytics");
    fx.GetScene().Awaken();
    EXPECT_EQ(fx.Service<FakeDesignAnalytics>().initializeCount, 1);
    EXPECT_THAT(fx.Analytics(), IsEmpty());

    fx.Frame();
    EXPECT_EQ(fx.Service<FakeDesignAnalytics>().initializeCount, 1);
}

// After a fresh start "total_playtime" holds 1, the number the first minute report will carry,
// although no minute has passed yet. The "event" service hears "game_start" before "design" does.
TEST_F(AmplitudeManagerTest, FirstStartOfAFreshInstallCountsTheLaunchAndReportsIt) {
    fx.Service<FakeDevice>().today = "03/14/2026 00:00:00";
    Start();

    EXPECT_THAT(fx.Service<FakeEventAnalytics>().userIds, ElementsAre("TestId"));
    EXPECT_EQ(fx.prefs.ReadInt("SessionCount"), 1);
    EXPECT_EQ(fx.prefs.ReadString("RegDate"), "03/14/2026 00:00:00");
    EXPECT_EQ(fx.prefs.ReadInt("total_playtime"), 1);
    const ParamMap count{{"count", 1}};
    EXPECT_THAT(fx.Analytics(), ElementsAre(AnalyticsCall{"event", "game_start", count},
                                            AnalyticsCall{"design", "game_start", count}));
    EXPECT_FALSE(fx.Service<FakeDesignAnalytics>().events.at(0).mergeFields);
}

TEST_F(AmplitudeManagerTest, LaterLaunchesCountOnAndKeepTheRegistrationDate) {
    fx.Service<FakeDevice>().today = "03/14/2026 00:00:00";
    Start();
    fx.Run(60);  // one minute report: "total_playtime" becomes 2
    for (int launch = 2; launch <= 3; ++launch) {
        fx.Relaunch();
        // A date different from the first launch's makes an overwritten "RegDate" visible.
        fx.Service<FakeDevice>().today = "12/31/2027 00:00:00";
        Start();
        // "SessionCount" goes 1, 2, 3 over the launches. "total_playtime" stays at the 2 reached
        // by the single report of the first launch, so a later start must not set it back to 1.
        EXPECT_EQ(fx.prefs.ReadInt("SessionCount"), launch);
        EXPECT_EQ(fx.prefs.ReadString("RegDate"), "03/14/2026 00:00:00");
        EXPECT_EQ(fx.prefs.ReadInt("total_playtime"), 2) << "the play-time count goes on";
        EXPECT_THAT(
            fx.AnalyticsNamed("game_start"),
            ElementsAre(AnalyticsCall{"event", "game_start", ParamMap{{"count", launch}}},
                        AnalyticsCall{"design", "game_start", ParamMap{{"count", launch}}}));
    }
}

// The stored number is sent first and raised afterwards: reports 1, 2 and 3 go out in 180 s and 4
// is left for the next minute. Each report goes to "event" and then to "design".
TEST_F(AmplitudeManagerTest, ThreeMinutesAfterAFreshStartThreeMinuteReportsAreSent) {
    Start();
    fx.ClearAnalytics();
    fx.Run(180);

    std::vector<AnalyticsCall> expected;
    for (int minute = 1; minute <= 3; ++minute) {
        const ParamMap report{{"minutes_total", minute}};
        expected.push_back({"event", "total_playtime", report});
        expected.push_back({"design", "total_playtime", report});
    }
    EXPECT_EQ(fx.Analytics(), expected);
    EXPECT_EQ(fx.prefs.ReadInt("total_playtime"), 4);
}

// Stops just short of the minute and then completes it, 59.9 + 0.1 s, so a report sent too early
// is caught. The two calls are one report, recorded once for each service.
TEST_F(AmplitudeManagerTest, TheFirstMinuteReportComesSixtySecondsAfterTheStart) {
    Start();
    fx.Run(59.9);
    EXPECT_THAT(fx.AnalyticsNamed("total_playtime"), IsEmpty());
    fx.Run(0.1);
    EXPECT_EQ(fx.AnalyticsNamed("total_playtime").size(), 2u);
}

// The wait follows scaled game time. At scale 0, 120 s bring no report; at scale 1 the next 60 s
// send the stored 41 and leave 42.
TEST_F(AmplitudeManagerTest, MinuteReportsContinueTheStoredCountAndStopWithTheGameTime) {
    fx.prefs.WriteInt("total_playtime", 41);
    Start();
    fx.GetScene().GetClock().SetTimeScale(0);
    fx.Run(120);
    EXPECT_THAT(fx.AnalyticsNamed("total_playtime"), IsEmpty());

    fx.GetScene().GetClock().SetTimeScale(1);
    fx.Run(60);
    EXPECT_EQ(fx.AnalyticsNamed("total_playtime").at(0).params, (ParamMap{{"minutes_total", 41}}));
    EXPECT_EQ(fx.prefs.ReadInt("total_playtime"), 42);
}

// Resuming sends the same event as pausing, so one round trip gives two events and four recorded
// calls. The parameters are absent altogether, which is not the same as an empty map.
TEST_F(AmplitudeManagerTest, EachPauseAndEachResumeSendsSessionEnd) {
    Start();
    fx.ClearAnalytics();
    fx.Pause(true);
    fx.Pause(false);
    EXPECT_THAT(fx.Analytics(), ElementsAre(AnalyticsCall{"event", "session_end", std::nullopt},
                                            AnalyticsCall{"design", "session_end", std::nullopt},
                                            AnalyticsCall{"event", "session_end", std::nullopt},
                                            AnalyticsCall{"design", "session_end", std::nullopt}));
}

// The game's and the ads' events: the design-event service hears each one first, with the map
// as the caller built it.
TEST_F(AmplitudeManagerTest, GameAndAdEventsGoToDesignThenEventWithTheirParametersInOrder) {
    // Here "design" comes before "event", the reverse of the start, minute and session reports.
    // Merging the two orders would break one group of tests or the other.
    AmplitudeManager& manager = Start();
    const AdInfo rewarded = FakeAdService::Info("REWARDED", "unit-r", "NetA");
    const AdInfo interstitial = FakeAdService::Info("INTERSTITIAL", "unit-i", "NetB");
    // One sender call together with the name and parameters that both services must receive. An
    // empty optional means that the event is sent without parameters.
    struct Case {
        const char* what;
        std::function<void()> send;
        std::string name;
        std::optional<ParamMap> params;
    };
    const std::vector<Case> cases = {
        {"menu", [&] { manager.SendMenuEvent(); }, "main_menu", std::nullopt},
        {"level start",
         [&] {
             manager.SendLevelStart({{"level", 3}});
         },
         "level_start", ParamMap{{"level", 3}}},
        {"win",
         [&] {
             manager.SendWin({{"level", 3}, {"time_spent", 47}});
         },
         "level_complete", ParamMap{{"level", 3}, {"time_spent", 47}}},
        {"fail",
         [&] {
             manager.SendFail({{"level", 0}, {"time_spent", 9}});
         },
         "fail", ParamMap{{"level", 0}, {"time_spent", 9}}},
        {"ad ready", [&] { manager.AdsEvent("video_ads_ready", rewarded, "success"); },
         "video_ads_ready",
         ParamMap{{"ad_type", "REWARDED"},
                  {"result", "success"},
                  {"internet", 1},
                  {"ad_network", "NetA"}}},
        {"ad display failed", [&] { manager.AdsEvent("video_ads_started", interstitial, "fail"); },
         "video_ads_started",
         ParamMap{{"ad_type", "INTERSTITIAL"},
                  {"result", "fail"},
                  {"internet", 1},
                  {"ad_network", "NetB"}}},
        {"ad closed", [&] { manager.AdsEvent("video_ads_complete", rewarded, "success"); },
         "video_ads_complete",
         ParamMap{{"ad_type", "REWARDED"},
                  {"result", "success"},
                  {"internet", 1},
                  {"ad_network", "NetA"}}},
        {"ad load failed",
         [&] {
             // AdsEventFailed passes the caller's map on unchanged: the lower-case "rewarded" and
             // the internet value 0 arrive as given. AdsEvent builds its map itself from the ad
             // info, the result and the device's reachability.
             manager.AdsEventFailed("video_ads_ready",
                                    {{"ad_type", "rewarded"}, {"result", "fail"}, {"internet", 0}});
         },
         "video_ads_ready", ParamMap{{"ad_type", "rewarded"}, {"result", "fail"}, {"internet", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fx.ClearAnalytics();
        c.send();
        EXPECT_THAT(fx.Analytics(), ElementsAre(AnalyticsCall{"design", c.name, c.params},
                                                AnalyticsCall{"event", c.name, c.params}));
        EXPECT_FALSE(fx.Service<FakeDesignAnalytics>().events.back().mergeFields);
    }
}

// The "internet" parameter is 0 only for NotReachable; carrier data and a local network both give
// 1. The value is read for each event, so a change between two events on the same manager shows in
// the second.
TEST_F(AmplitudeManagerTest, AdEventsReportInternetWhenAnyNetworkReachesIt) {
    AmplitudeManager& manager = Start();
    const struct {
        Reachability reachability;
        int internet;
    } cases[] = {
        {Reachability::NotReachable, 0},
        {Reachability::ReachableViaCarrierDataNetwork, 1},
        {Reachability::ReachableViaLocalAreaNetwork, 1},
    };
    for (const auto& c : cases) {
        fx.ClearAnalytics();
        fx.Service<FakeDevice>().reachability = c.reachability;
        manager.AdsEvent("video_ads_started", FakeAdService::Info("REWARDED", "u"), "success");
        const ParamMap& params = *fx.Analytics().at(0).params;
        EXPECT_EQ(params.Size(), 4u);
        EXPECT_EQ(*params.Find("internet"), ParamValue(c.internet))
            << static_cast<int>(c.reachability);
    }
}

// Covers the start, two minute reports, a pause and a resume, and three direct senders. Both the
// attribution fake's own list and the combined record are checked for stray events.
TEST_F(AmplitudeManagerTest, NothingTheManagerSendsReachesTheAttributionService) {
    AmplitudeManager& manager = Start();
    fx.Run(120);
    fx.Pause(true);
    fx.Pause(false);
    manager.SendMenuEvent();
    manager.SendWin({{"level", 1}, {"time_spent", 5}});
    manager.AdsEvent("video_ads_complete", FakeAdService::Info("REWARDED", "u"), "success");
    EXPECT_THAT(fx.Service<FakeAttribution>().events, IsEmpty());
    for (const AnalyticsCall& call : fx.Analytics()) EXPECT_NE(call.service, "attribution");
}

// The store is removed before the manager is created, so its start fails. The failure must end up
// in the log with the component and object named, and before "game_start" reaches either service.
TEST_F(AmplitudeManagerTest, AStartWithoutAPreferencesStoreIsReportedNotCrashed) {
    fx.GetServices().prefs = nullptr;
    Start();
    EXPECT_TRUE(fx.log.Has(LogLevel::Error,
                           "AmplitudeManager.OnStart on 'Analytics' failed: "
                           "AmplitudeManager: no preferences store"));
    EXPECT_THAT(fx.Analytics(), IsEmpty());
}

}  // namespace
}  // namespace rb
