// Outside services that fail or misbehave: an ad network that never fills or never displays,
// ad callbacks at moments no ad was asked for (also after the scene was torn down and built
// again on the same services), and an event log that cannot be written.
#include <gtest/gtest.h>

#include <string>

#include "ads/Interstitial.hpp"
#include "game/GameRegistry.hpp"
#include "platform/EngineRegistry.hpp"
#include "platform/core/Log.hpp"
#include "platform/sceneio/SceneLoader.hpp"
#include "platform/services/FakeServices.hpp"
#include "platform/services/ServicePump.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "platform/storage/Prefs.hpp"
#include "reliability/BotPlay.hpp"
#include "reliability/ReliabilitySupport.hpp"

namespace rb {
namespace {

struct AdNetworkCase {
    const char* name;
    const char* fillRate;
    const char* displayFailureRate;
};

class FailingAdNetwork : public ::testing::TestWithParam<AdNetworkCase> {};

// The game asks for an interstitial every 5 s whatever the network does; it keeps playing, logs
// no error for an ad that did not come, is not left frozen, and backs off between failed loads.
TEST_P(FailingAdNetwork, TheGamePlaysOnWithoutErrorsOrALoadStorm) {
    const AdNetworkCase& c = GetParam();
    LogCapture log;
    std::unique_ptr<GameRuntime> game = test::StartGame(test::GameOptions(
        {}, {std::string("testAdNetwork.fillRate=") + c.fillRate,
             std::string("testAdNetwork.displayFailureRate=") + c.displayFailureRate}));
    ASSERT_TRUE(game);
    TestAdNetwork* network = game->GetServices().LocalAds();
    ASSERT_NE(network, nullptr);
    int loadFailures = 0;
    int displayFailures = 0;
    network->interstitial.loadFailed.Subscribe(
        [&](const std::string&, const AdErrorInfo&) { ++loadFailures; });
    network->interstitial.displayFailed.Subscribe(
        [&](const std::string&, const AdErrorInfo&, const AdInfo&) { ++displayFailures; });

    const Clock& clock = game->GetScene().GetClock();
    double nextShow = 10;
    EXPECT_NO_THROW({
        while (clock.UnscaledTime() < 130 - 1e-9) {
            if (clock.UnscaledTime() >= nextShow && Interstitial::singletone) {
                Interstitial::singletone->ShowInterstitial();
                nextShow += 5;
            }
            game->Frame(Clock::kFixedStep);
        }
    });

    EXPECT_NEAR(clock.UnscaledTime(), 130, 0.05);
    EXPECT_NEAR(clock.Time(), clock.UnscaledTime(), 0.05) << "the game was left frozen";
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
    if (std::string(c.fillRate) == "0") {
        EXPECT_GE(loadFailures, 2) << "the game stopped asking for ads";
        // Without the back-off a failing network would be asked again at every failure; the
        // shows every 5 s add a load each at most.
        EXPECT_LE(loadFailures, 40);
    } else {
        EXPECT_GE(displayFailures, 10);
    }
    // The session counters were still kept.
    EXPECT_EQ(game->GetPrefs().ReadInt("SessionCount"), 1);
    EXPECT_EQ(game->GetPrefs().ReadInt("total_playtime"), 3);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingAdNetwork,
                         ::testing::Values(AdNetworkCase{"NeverFills", "0", "0"},
                                           AdNetworkCase{"NeverDisplays", "1", "1"},
                                           AdNetworkCase{"NeitherFillsNorDisplays", "0", "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

/// The shipped scene on a hub of recording fakes that outlives the scene, so that a test can
/// tear the scene down, build it again, and raise ad callbacks by hand.
class SceneOnFakeServices {
  public:
    SceneOnFakeServices() {
        fakes_.hub.prefs = &prefs;
        RegisterEngineComponents(registry_);
        RegisterGameComponents(registry_);
    }
    ~SceneOnFakeServices() { scene_.reset(); }

    Prefs prefs = Prefs::InMemory();
    FakeAdService& Ads() { return fakes_.ads; }
    Scene& GetScene() { return *scene_; }

    /// Destroys the scene (if any) and loads the shipped one again; false when it cannot load.
    bool Build() {
        scene_.reset();
        scene_ = std::make_unique<Scene>();
        scene_->SetServices(&fakes_.hub);
        scene_->System<ServicePump>();
        SceneLoader loader(registry_);
        LoadResult loaded = loader.LoadFile(MainScenePath(), *scene_, FileKind::Scene);
        if (!loaded.Ok()) {
            ADD_FAILURE() << loaded.ToString();
            return false;
        }
        scene_->Awaken();
        return true;
    }
    void Run(double seconds) {
        for (long i = 0; i < static_cast<long>(seconds / Clock::kFixedStep + 0.5); ++i)
            scene_->Frame(Clock::kFixedStep);
    }
    void TearDown() { scene_.reset(); }

  private:
    FakeServices fakes_;
    ComponentRegistry registry_;
    std::unique_ptr<Scene> scene_;
};

// Every ad callback of both formats, raised with no ad asked for; the ad network delivers
// callbacks on the game thread but on its own schedule, so any of them can come at any moment.
void RaiseEveryAdCallback(AdService& ads) {
    const std::string unit = "0000000000000002";
    const AdInfo info = FakeAdService::Info("INTER", unit);
    const AdErrorInfo error{};
    for (FullScreenAdEvents* events : {static_cast<FullScreenAdEvents*>(&ads.interstitial),
                                       static_cast<FullScreenAdEvents*>(&ads.rewarded)}) {
        events->loaded.Raise(unit, info);
        events->loadFailed.Raise(unit, error);
        events->displayed.Raise(unit, info);
        events->displayFailed.Raise(unit, error, info);
        events->clicked.Raise(unit, info);
        events->revenuePaid.Raise(unit, info);
        events->hidden.Raise(unit, info);
    }
    ads.rewarded.rewardReceived.Raise(unit, AdReward{}, info);
}

TEST(OddAdCallbacks, CallbacksWithNoAdPendingOrAfterARebuildReachOnlyTheLiveScene) {
    LogCapture log;
    SceneOnFakeServices game;
    ASSERT_TRUE(game.Build());
    game.Run(1);
    EXPECT_NO_THROW(RaiseEveryAdCallback(game.Ads()));
    game.Run(1);

    game.TearDown();
    // Between two scenes: nobody may be listening any more.
    EXPECT_NO_THROW(RaiseEveryAdCallback(game.Ads()));
    ASSERT_TRUE(game.Build());
    game.Run(1);
    const int loadsBefore = game.Ads().Count("LoadInterstitial");
    EXPECT_NO_THROW(RaiseEveryAdCallback(game.Ads()));
    game.Run(1);

    // One live Interstitial answered the failed display and the close with a load each; a
    // listener left behind by the first scene would have answered too (or crashed).
    EXPECT_EQ(game.Ads().Count("LoadInterstitial") - loadsBefore, 2);
    EXPECT_NO_THROW(game.Run(20));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
    EXPECT_EQ(game.prefs.ReadInt("SessionCount"), 2);
}

// The same stray callbacks in the middle of real play: once a second in every fight and as each
// end screen comes up, for two levels of the scripted player on the test ad network.
TEST(OddAdCallbacks, StrayCallbacksInFightsAndOnEndScreensDoNotStopPlay) {
    LogCapture log;
    std::unique_ptr<GameRuntime> game = test::StartGame(test::GameOptions({}));
    ASSERT_TRUE(game);
    Bot bot(*game, 5);
    const Clock& clock = game->GetScene().GetClock();
    int raisedInFight = 0, raisedOnEndScreen = 0;
    double nextInFight = 0;
    Bot::Phase last = Bot::Phase::Other;
    for (int level = 0; level < 2; ++level) {
        test::LevelPlayed played;
        EXPECT_NO_THROW(played = test::PlayLevel(*game, bot, [&] {
                            const Bot::Phase phase = bot.Current();
                            if (phase == Bot::Phase::EndScreen && last != phase) {
                                RaiseEveryAdCallback(*game->GetServices().ads);
                                ++raisedOnEndScreen;
                            } else if (phase == Bot::Phase::Fight &&
                                       clock.UnscaledTime() >= nextInFight) {
                                RaiseEveryAdCallback(*game->GetServices().ads);
                                ++raisedInFight;
                                nextInFight = clock.UnscaledTime() + 1;
                            }
                            last = phase;
                        }));
        EXPECT_TRUE(played.Whole()) << "level " << level;
    }
    EXPECT_GE(raisedInFight, 2);
    EXPECT_EQ(raisedOnEndScreen, 2);
    EXPECT_NEAR(clock.Time(), clock.UnscaledTime(), 0.5) << "the game was left frozen";
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty())
        << ::testing::PrintToString(log.Texts(LogLevel::Error));
}

struct EventLogCase {
    const char* name;
    const char* path;
};

class UnwritableEventLog : public ::testing::TestWithParam<EventLogCase> {};

TEST_P(UnwritableEventLog, TheGamePlaysOnAndSaysSoOnce) {
    LogCapture log;
    RuntimeOptions options = test::GameOptions({});
    options.eventLogPath = GetParam().path;
    std::unique_ptr<GameRuntime> game = test::StartGame(options);
    ASSERT_TRUE(game);
    EXPECT_NO_THROW(game->RunFor(125));  // game start, two minutes, ad events
    EXPECT_NEAR(game->GetScene().GetClock().UnscaledTime(), 125, 0.05);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{std::string("event log: cannot write ") + GetParam().path +
                                       "; events are not recorded"});
    EXPECT_EQ(game->GetPrefs().ReadInt("total_playtime"), 3);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableEventLog,
                         ::testing::Values(EventLogCase{"FolderCannotBeMade",
                                                        "/proc/ragbots/events.jsonl"},
                                           EventLogCase{"PathIsAFolder", "/tmp"},
                                           EventLogCase{"DeviceRefusesWrites", "/dev/full"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb
