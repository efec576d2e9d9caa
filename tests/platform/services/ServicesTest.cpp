/*
 * Runs the service hub in its two forms. The local hub is built from the shipped settings and
 * taken through start-up, a banner, a rewarded ad and an analytics event, with a hand-driven clock
 * and a pump for each frame. The fake hub records calls and leaves it to the test to raise the
 * events.
 */
#include <gtest/gtest.h>

#include "ManualClock.hpp"
#include "platform/services/EventLogReader.hpp"
#include "platform/services/FakeServices.hpp"
#include "platform/services/LocalStoreReview.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/SettingsLoader.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

TEST(Services, LocalHubRunsTheGamesStartAdAndAnalyticsFlowFromTheShippedSettings) {
    const auto loaded = SettingsLoader::Load({SettingsLoader::DefaultPath(), {}, {}});
    ASSERT_TRUE(loaded.Ok()) << loaded.ErrorText();
    test::TempDir dir;
    test::ManualClock clock;
    LocalServicesConfig config;
    config.settings = loaded.settings;
    config.clock = clock.Fn();
    config.eventLogPath = dir.File("events.jsonl");
    Services services(config);
    const auto& ids = loaded.settings.ads;

    std::vector<std::string> trace;
    // Subscribed before Initialize is called, so the start-up event cannot be missed. The banner
    // is created from inside the callback.
    services.ads->initialized.Subscribe([&](const AdConfiguration&) {
        trace.push_back("initialized");
        services.ads->CreateBanner(ids.bannerAdUnitId, BannerPosition::BottomCenter);
        services.ads->ShowBanner(ids.bannerAdUnitId);
    });
    services.ads->rewarded.loaded.Subscribe([&](const std::string&, const AdInfo& info) {
        trace.push_back("loaded");
        services.designAnalytics->NewDesignEvent(
            "video_ads_ready",
            {{"ad_type", info.adFormat}, {"result", "success"}, {"ad_network", info.networkName}},
            false);
    });
    services.ads->rewarded.hidden.Subscribe(
        [&](const std::string&, const AdInfo&) { trace.push_back("hidden"); });
    services.ads->SetSdkKey(ids.sdkKey);
    services.ads->Initialize();
    services.ads->LoadRewardedAd(ids.rewardedAdUnitId);
    // Runs until both "initialized" and "loaded" have arrived. The limit of 300 frames, 6 seconds
    // of game time, turns a lost callback into a failed check instead of an endless loop.
    for (int frame = 0; frame < 300 && trace.size() < 2; ++frame) {
        clock.now += 0.02;
        services.Pump();
    }
    // Shown once the loop has seen the load; the third trace entry then comes from the ad being
    // hidden.
    services.ads->ShowRewardedAd(ids.rewardedAdUnitId);
    for (int frame = 0; frame < 300 && trace.size() < 3; ++frame) {
        clock.now += 0.02;
        services.Pump();  // the test ad closes by its timeout
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"initialized", "loaded", "hidden"}));
    ASSERT_NE(services.LocalAds(), nullptr);
    EXPECT_TRUE(services.LocalAds()->Banner(ids.bannerAdUnitId)->shown);

    const auto log = EventLogReader::ReadFile(config.eventLogPath);
    // The single entry is the design event written by the loaded callback. The ad and banner calls
    // add no lines to this log.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].params.Entries()[0],
              (ParamMap::Entry{"ad_type", TestAdNetwork::kRewardedFormat}));
}

TEST(Services, FakeHubRecordsCallsAndLetsATestFireCallbacks) {
    FakeServices fakes;
    int loaded = 0;
    fakes.hub.ads->rewarded.loaded.Subscribe([&](const std::string&, const AdInfo&) { ++loaded; });
    fakes.hub.ads->LoadRewardedAd("00000000000000ab");
    // The hub's ad pointer and this fake are the same service, so raising here reaches the
    // listener subscribed through the hub.
    fakes.ads.rewarded.loaded.Raise("00000000000000ab", FakeAdService::Info("REWARDED", "ab"));
    fakes.hub.eventAnalytics->LogEvent("main_menu");
    fakes.hub.Pump();  // nothing to tick or deliver: must be harmless
    EXPECT_EQ(loaded, 1);
    // Subscribing and raising are not recorded as operations, so the load is the one entry.
    EXPECT_EQ(fakes.ads.Ops(), std::vector<std::string>{"LoadRewardedAd"});
    const std::vector<FakeEventAnalytics::Event> expected{{"main_menu", std::nullopt}};
    EXPECT_EQ(fakes.eventAnalytics.events, expected);
    // The local ad service is not there when the hub runs on fakes, so callers must check for
    // null.
    EXPECT_EQ(fakes.hub.LocalAds(), nullptr);
}

}  // namespace
}  // namespace rb
