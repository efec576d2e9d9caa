#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "ads/OffersFixture.hpp"

namespace rb::test {
namespace {

class OffersPartListsTest : public OffersFixture {
  protected:
    /// Two level cards and three leg-gear cards.
    void Build() { lists = AddPartLists({"Sabel", "Hammer"}, {"Turbine", "Rolic", "Spring"}); }
    void Show() { lists.screen->SetActive(true); }
    /// Hides the screen and lets the frame end, so destroyed buttons are gone.
    void Hide() {
        lists.screen->SetActive(false);
        scene.Frame(0.02);
    }

    PartListsScene lists;
};

struct ReachCase {
    const char* name;
    std::optional<int> level, meterFills;
    std::vector<const char*> unlocked;
    /// Per card (Sabel, Hammer, Turbine, Rolic, Spring): see PartListsScene::States.
    const char* states;
};

class OffersPartListsReachTest : public OffersPartListsTest,
                                 public ::testing::WithParamInterface<ReachCase> {};

TEST_P(OffersPartListsReachTest, ShowingTheListsCoversExactlyTheLockedCardsProgressReaches) {
    const ReachCase& c = GetParam();
    if (c.level) prefs.WriteInt("LevelNumber", *c.level);
    if (c.meterFills) prefs.WriteInt("TempObject", *c.meterFills);
    for (const char* tag : c.unlocked) prefs.WriteString(tag, "true");
    Build();
    scene.Frame(0.02);

    Show();

    EXPECT_EQ(lists.States(), c.states);
    std::size_t locked = 0;
    for (char state : std::string(c.states)) locked += state == 'L';
    EXPECT_EQ(lists.lists->adBtns.size(), locked);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Progress, OffersPartListsReachTest,
    ::testing::Values(ReachCase{"NoKeys", {}, {}, {}, "....."},
                      ReachCase{"FirstLevelWon", 1, {}, {}, "L...."},
                      // Indices past the list are skipped.
                      ReachCase{"MoreLevelsThanCards", 3, {}, {}, "LL..."},
                      ReachCase{"UnlockedCardIsPressable", 2, {}, {"Hammer"}, "LU..."},
                      // Leg cards only once the meter key exists, then as many as it has filled.
                      ReachCase{"MeterNeverShown", 5, {}, {}, "LL..."},
                      ReachCase{"MeterKeyAtZero", 0, 0, {}, "....."},
                      ReachCase{"TwoMeterFills", 0, 2, {"Turbine"}, "..UL."},
                      // A damaged store: counts far past the lists, or negative, stay inside them.
                      ReachCase{"HugeCounts", INT_MAX, INT_MAX, {}, "LLLLL"},
                      ReachCase{"NegativeCounts", -3, -1, {}, "....."}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

TEST_F(OffersPartListsTest, AWatchAdButtonIsACopyOfTheTemplateLyingOnItsCard) {
    prefs.WriteInt("LevelNumber", 2);
    Build();
    scene.Frame(0.02);
    Show();

    for (std::size_t i = 0; i < 2; ++i) {
        SceneObject& card = *lists.cards[i];
        ASSERT_EQ(lists.CoversOf(i).size(), 1u);
        SceneObject& cover = *lists.CoversOf(i)[0];
        EXPECT_EQ(lists.lists->adBtns[i], &cover) << "listed in card order";
        EXPECT_EQ(cover.Parent(), &card);
        EXPECT_TRUE(Near(cover.GetTransform().Position(), card.GetTransform().Position()));
        EXPECT_TRUE(cover.ActiveInHierarchy()) << "shown, though the template is hidden";
        ASSERT_NE(cover.GetComponent<Button>(), nullptr);
        EXPECT_EQ(cover.GetTransform().Child(0).GetComponent<Text>()->GetText(), "Watch");
    }
    EXPECT_FALSE(lists.watchAdBtn->ActiveSelf());
    EXPECT_EQ(lists.watchAdBtn->Tag(), "Untagged");
    EXPECT_EQ(lists.watchAdBtn->GetTransform().ChildCount(), 1u);
}

TEST_F(OffersPartListsTest, EachShowingRebuildsTheButtonsAndHidingDestroysThem) {
    prefs.WriteInt("LevelNumber", 2);
    prefs.WriteInt("TempObject", 1);
    Build();
    scene.Frame(0.02);
    const std::size_t objectsHidden = scene.ObjectCount();

    std::vector<Ref<SceneObject>> previous;
    for (int round = 0; round < 3; ++round) {
        Show();
        EXPECT_EQ(lists.States(), "LLL..") << "round " << round;
        for (const Ref<SceneObject>& old : previous)
            EXPECT_FALSE(old) << "the last round's buttons are gone";
        previous = lists.lists->adBtns;
        Hide();
        EXPECT_TRUE(lists.lists->adBtns.empty());
        EXPECT_EQ(scene.ObjectCount(), objectsHidden) << "no button left behind";
    }

    // Progress read afresh at the next showing: an unlocked card gets none.
    prefs.WriteString("Hammer", "true");
    Show();
    EXPECT_EQ(lists.States(), "LUL..");
}

TEST_F(OffersPartListsTest, DisableBntRemovesOnlyTheFirstButtonOfThePaidTagAndFreesItsCards) {
    // Two level cards of one kind, and a leg card of that kind as well.
    lists = AddPartLists({"Jainsaw", "Jainsaw", "Sabel"}, {"Turbine", "Jainsaw"});
    prefs.WriteInt("LevelNumber", 3);
    prefs.WriteInt("TempObject", 2);
    RewardManager& rewards = AddRewardManager("Jainsaw");
    scene.Frame(0.02);
    Show();
    ASSERT_EQ(lists.States(), "LLLLL");

    lists.lists->DisableBnt();
    EXPECT_FALSE(lists.CoversOf(0)[0]->ActiveSelf());
    EXPECT_TRUE(lists.CoversOf(1)[0]->ActiveSelf()) << "the second button of the tag stays";
    EXPECT_TRUE(lists.CoversOf(4)[0]->ActiveSelf());
    // The first card of each list with the tag is made pressable; the others stay locked.
    EXPECT_TRUE(lists.Pressable(0));
    EXPECT_FALSE(lists.Pressable(1));
    EXPECT_TRUE(lists.Pressable(4));
    EXPECT_FALSE(lists.Pressable(2));
    EXPECT_FALSE(lists.Pressable(3));

    // No button of the tag, or no offer holder at all: nothing changes.
    const std::string before = lists.States();
    for (bool holder : {true, false}) {
        rewards.objectTag = "Hammer";
        RewardManager::singletone = holder ? &rewards : nullptr;
        lists.lists->DisableBnt();
        EXPECT_EQ(lists.States(), before) << "holder " << holder;
    }
}

}  // namespace
}  // namespace rb::test
