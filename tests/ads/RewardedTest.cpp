/*
 * Checks what the rewarded manager does when an ad is shown and when it closes. A test sets the
 * offer's tag, arranges which screens are visible and raises the hidden event; the manager then
 * stores the tag, counts the ad under "rewarded", loads the next one and refreshes the screen the
 * offer came from. Start must run first, because it fills the screens that the other helpers use
 * and clears the calls made while starting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsFixture.hpp"
#include "ads/Rewarded.hpp"

namespace rb::test {
namespace {

class RewardedTest : public AdsFixture {
  protected:
    // The tag becomes the current offer, and an empty one stands for no offer. The frame runs the
    // manager's start, whose ad calls are then dropped so that tests count their own calls only.
    void Start(const std::string& tag) {
        AddAnalytics();
        AddRewardManager(tag);
        screens = AddRewarded();
        scene.Frame(0.02);
        services.ads.calls.clear();
    }
    // Reports the ad as closed without any reward callback before it.
    void Close() {
        services.ads.rewarded.hidden.Raise(kRewardedUnit,
                                           FakeAdService::Info("REWARDED", kRewardedUnit));
    }
    /// A watch-ad button of the part lists carrying tag.
    SceneObject& AddWatchAdButton(const std::string& tag) {
        SceneObject& button = scene.CreateObject("WatchAd");
        button.SetTag(tag);
        screens.partLists->adBtns.push_back(&button);
        return button;
    }

    RewardedScreens screens;
};

// The whole call list is compared, so an added readiness query or a load placed before the show
// would fail the test.
TEST_F(RewardedTest, ShowAsksForTheAdThenLoadsTheNextWithoutAskingIfOneIsReady) {
    Start("Jainsaw");
    screens.rewarded->ShowRewardedAd();
    EXPECT_EQ(services.ads.calls,
              (std::vector<FakeAdService::Call>{{"ShowRewardedAd", kRewardedUnit},
                                                {"LoadRewardedAd", kRewardedUnit}}));
}

// With an ad ready the expected number of loads is 0, and without one it is 1.
TEST_F(RewardedTest, LoadFirstLevelLoadsOnlyWhenNoAdIsReady) {
    Start("Jainsaw");
    for (bool ready : {true, false}) {
        services.ads.calls.clear();
        if (ready)
            services.ads.readyRewarded.insert(kRewardedUnit);
        else
            services.ads.readyRewarded.clear();
        screens.rewarded->LoadFirstLevel();
        EXPECT_EQ(services.ads.Count("LoadRewardedAd"), ready ? 0 : 1) << "ready " << ready;
    }
}

// One close of an ad: the tag on offer, the panels visible beforehand, and the visibility expected
// of the screens afterwards.
struct RefreshCase {
    const char* name;
    const char* tag;
    bool punchPanel, punchGetPanel, victory;
    // Expected afterwards.
    bool punchGetPanelAfter, victoryAfter, assemblyAfter, cameraAfter, backgroundAfter;
};

class RewardedRefreshTest : public RewardedTest,
                            public ::testing::WithParamInterface<RefreshCase> {};

// The order of precedence is punch panel, then victory screen, then part lists. Storing the tag,
// counting the ad and loading the next one happen in every case; just the screen refresh differs.
TEST_P(RewardedRefreshTest, CloseStoresTheOfferAndRefreshesTheScreenThatMadeIt) {
    const RefreshCase& c = GetParam();
    Start(c.tag);
    // After a fight: the assembly screen and its background hidden, the fight camera on.
    screens.assembly->SetActive(false);
    screens.background->SetActive(false);
    screens.punchPanel->SetActive(c.punchPanel);
    screens.punchGetPanel->SetActive(c.punchGetPanel);
    screens.victoryScreen->SetActive(c.victory);
    SceneObject& watchAd = AddWatchAdButton(c.tag);

    Close();

    EXPECT_EQ(prefs.ReadString(c.tag), "true");
    EXPECT_EQ(prefs.ReadInt("rewarded"), 1);
    EXPECT_EQ(services.ads.Ops(), (std::vector<std::string>{"LoadRewardedAd"}));
    EXPECT_EQ(screens.punchPanel->ActiveSelf(), c.punchPanel);
    EXPECT_EQ(screens.punchGetPanel->ActiveSelf(), c.punchGetPanelAfter);
    EXPECT_EQ(screens.victoryScreen->ActiveSelf(), c.victoryAfter);
    EXPECT_EQ(screens.assembly->ActiveSelf(), c.assemblyAfter);
    EXPECT_EQ(screens.camera->ActiveSelf(), c.cameraAfter);
    EXPECT_EQ(screens.background->ActiveSelf(), c.backgroundAfter);
    // Checks only that the first two cases leave the part lists untouched. What happens to the
    // button in the remaining case has a test of its own below.
    if (c.punchPanel || c.victory) {
        EXPECT_TRUE(watchAd.ActiveSelf()) << "the part lists are left alone";
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// In PunchPanelRobot all three panels start visible; afterwards the offer panel is closed, while
// the victory screen stays and the assembly screen remains hidden. In VictoryScreen the victory
// screen and the fight camera go off, and the assembly screen and its background come on.
INSTANTIATE_TEST_SUITE_P(
    Screens, RewardedRefreshTest,
    ::testing::Values(
        // The punch-style panel wins even over a shown victory screen; its offer panel closes.
        RefreshCase{"PunchPanelRobot", "Robot", true, true, true, false, true, false, true, false},
        RefreshCase{"PunchPanelOtherTag", "Jainsaw", true, false, false, false, false, false, true,
                    false},
        // Straight from the victory screen to the assembly screen.
        RefreshCase{"VictoryScreen", "Saber", false, false, true, false, false, true, false, true},
        // Neither: the part lists unlock the card; no screen changes.
        RefreshCase{"Neither", "Jainsaw", false, false, false, false, false, false, true, false}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return info.param.name; });

// The single stored key is the "rewarded" counter, so no unlock was written. The second close,
// with no RewardManager at all, raises that counter from 1 to 2 and still adds no key.
TEST_F(RewardedTest, CloseWithoutAnOfferUnlocksNothingButCountsAndReloads) {
    Start("");
    screens.victoryScreen->SetActive(true);
    Close();
    EXPECT_EQ(AdKeys().size(), 1u);
    EXPECT_EQ(prefs.ReadInt("rewarded"), 1);
    EXPECT_TRUE(screens.victoryScreen->ActiveSelf()) << "no offer, so no switch of screens";
    EXPECT_EQ(services.ads.Count("LoadRewardedAd"), 1);

    // Without any offer holder in the scene the same holds.
    RewardManager::singletone = nullptr;
    Close();
    EXPECT_EQ(AdKeys().size(), 1u);
    EXPECT_EQ(prefs.ReadInt("rewarded"), 2);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// Granting hangs on the close alone. The reward callback writes no key, not even the counter, and
// closing without it would unlock the tag just the same.
TEST_F(RewardedTest, TheCloseGrantsTheOfferEvenWithoutTheRewardCallback) {
    Start("Fury");
    services.ads.rewarded.rewardReceived.Raise(kRewardedUnit, AdReward{"reward", 1},
                                               FakeAdService::Info("REWARDED", kRewardedUnit));
    EXPECT_TRUE(AdKeys().empty()) << "the reward callback alone grants nothing";
    Close();  // closed early: the service never reported the reward
    EXPECT_EQ(prefs.ReadString("Fury"), "true");
}

// The two tests below check what the offer components do when the rewarded manager calls them.
TEST_F(RewardedTest, PunchPanelCloseHidesTheStyleButtonsAndUnlocksItsSlot) {
    Start("Robot");
    // "Robot" sits at index 1, between two other styles, so hiding the wrong button or all of them
    // would show up.
    const char* styles[] = {"Fury", "Robot", "Zombie"};
    for (const char* style : styles) {
        SceneObject& button = scene.CreateObject(std::string(style) + "Button");
        button.SetTag(style);
        screens.punchStyles->btns.push_back(&button);
    }
    screens.punchPanel->SetActive(true);
    // Every button is made visible first, so the one found hidden afterwards was hidden by the
    // close.
    for (auto& button : screens.punchStyles->btns) button->SetActive(true);

    Close();

    EXPECT_TRUE(screens.punchStyles->btns[0]->ActiveSelf());
    EXPECT_FALSE(screens.punchStyles->btns[1]->ActiveSelf());
    EXPECT_TRUE(screens.punchStyles->btns[2]->ActiveSelf());
    SceneObject* robotSlot = screens.slots[1];
    // An unlocked slot has its first child on and its second off, shows the style's name in the
    // third, and can be pressed. Slot 0 serves as the untouched comparison.
    EXPECT_TRUE(robotSlot->GetTransform().Children()[0]->ActiveSelf());
    EXPECT_FALSE(robotSlot->GetTransform().Children()[1]->ActiveSelf());
    EXPECT_EQ(robotSlot->GetTransform().Child(2).GetComponent<Text>()->GetText(), "Robot");
    EXPECT_TRUE(robotSlot->GetComponent<Button>()->IsInteractable());
    EXPECT_FALSE(screens.slots[0]->GetTransform().Children()[0]->ActiveSelf());
    EXPECT_FALSE(screens.slots[0]->GetComponent<Button>()->IsInteractable());
    EXPECT_EQ(prefs.ReadInt("rewarded"), 1) << "the close is still counted";
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// Two buttons share the tag and one close hides just the earlier one in list order, so one ad pays
// for one button. The "Saber" button shows that other tags are left alone.
TEST_F(RewardedTest, PartListCloseRemovesTheFirstWatchAdButtonOfTheTag) {
    Start("Jainsaw");
    SceneObject& first = AddWatchAdButton("Jainsaw");
    SceneObject& second = AddWatchAdButton("Jainsaw");
    SceneObject& other = AddWatchAdButton("Saber");
    Close();
    EXPECT_FALSE(first.ActiveSelf());
    EXPECT_TRUE(second.ActiveSelf());
    EXPECT_TRUE(other.ActiveSelf());
}

}  // namespace
}  // namespace rb::test
