#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/GetElementShow.hpp"
#include "ads/OffersFixture.hpp"

namespace rb::test {
namespace {

using Ops = std::vector<std::string>;

/// A reward button (pressable in the scene) carrying GetElementShow, hidden until a test shows
/// it, beside the scene's rewarded manager. The manager's own first load comes 8 s after start,
/// later than any of these tests looks.
class OffersReadinessTest : public OffersFixture {
  protected:
    OffersReadinessTest() {
        AddAnalytics();
        AddRewarded();
        button = &scene.CreateObject("GetBtn");
        getButton = &button->AddComponent<Button>();
        button->AddComponent<GetElementShow>();
        button->SetActive(false);
        scene.Frame(0.02);
    }
    void SetReady(bool ready) {
        if (ready)
            services.ads.readyRewarded.insert(kRewardedUnit);
        else
            services.ads.readyRewarded.clear();
    }
    /// Shows the button, starting from an empty record of calls and log lines.
    void Show() {
        services.ads.calls.clear();
        log.Clear();
        button->SetActive(true);
    }
    bool Pressable() const { return getButton->IsInteractable(); }
    int Polls() const { return log.Count(LogLevel::Info, "adadada"); }

    SceneObject* button = nullptr;
    Button* getButton = nullptr;
};

TEST_F(OffersReadinessTest, AButtonWhoseAdIsReadyIsPressableAtOnceAndPollsOnceMore) {
    SetReady(true);
    Show();
    EXPECT_TRUE(Pressable());
    EXPECT_EQ(log.Texts(LogLevel::Info), (Ops{"tryLoad", "Loaded"}));
    EXPECT_EQ(services.ads.Ops(), (Ops{"LoadRewardedAd", "IsRewardedAdReady"}));

    services.ads.calls.clear();
    Run(1.5);
    // The delayed check finds the ad, and the manager's own check loads nothing more.
    EXPECT_EQ(services.ads.Ops(), (Ops{"IsRewardedAdReady", "IsRewardedAdReady"}));
    Run(3);
    EXPECT_EQ(services.ads.calls.size(), 2u) << "the polling has stopped";
    EXPECT_EQ(Polls(), 0);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(OffersReadinessTest, WithoutAnAdTheButtonStaysLockedAndPollsEverySecondUntilOneIsReady) {
    SetReady(false);
    Show();
    EXPECT_FALSE(Pressable());
    EXPECT_EQ(log.Texts(LogLevel::Info), (Ops{"tryLoad", "notLoad"}));
    EXPECT_EQ(services.ads.Ops(), (Ops{"LoadRewardedAd", "IsRewardedAdReady", "LoadRewardedAd"}));

    services.ads.calls.clear();
    Run(3.5);
    EXPECT_FALSE(Pressable());
    EXPECT_EQ(Polls(), 3);
    // Each poll asks, then the manager asks again and loads.
    EXPECT_EQ(services.ads.Count("LoadRewardedAd"), 3);

    SetReady(true);
    Run(1);
    EXPECT_TRUE(Pressable());
    Run(3);
    EXPECT_EQ(Polls(), 3) << "no poll after the ad was found";
    EXPECT_TRUE(Pressable());
}

TEST_F(OffersReadinessTest, ShowingTheButtonAgainWhileItPollsKeepsOnePollingChain) {
    SetReady(false);
    Show();
    for (int i = 0; i < 5; ++i) {
        button->SetActive(false);
        button->SetActive(true);
    }
    EXPECT_EQ(log.Count(LogLevel::Info, "tryLoad"), 6) << "every showing starts over";
    Run(3.5);
    EXPECT_EQ(Polls(), 3);

    // Once the chain has ended, the next showing starts a new one.
    SetReady(true);
    Run(1);
    button->SetActive(false);
    SetReady(false);
    log.Clear();
    button->SetActive(true);
    Run(2.5);
    EXPECT_EQ(Polls(), 2);
}

TEST_F(OffersReadinessTest, ACopiedButtonPollsOnItsOwn) {
    SetReady(false);
    Show();
    // The watch-ad buttons are copies of a template that may itself be polling.
    SceneObject& copy = scene.Clone(*button, nullptr);
    EXPECT_FALSE(copy.GetComponent<Button>()->IsInteractable());
    SetReady(true);
    Run(1.5);
    EXPECT_TRUE(Pressable());
    EXPECT_TRUE(copy.GetComponent<Button>()->IsInteractable());
}

}  // namespace
}  // namespace rb::test
