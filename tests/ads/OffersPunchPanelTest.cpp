/*
 * Drives the punch-style panel through showing, paying and hiding, and checks its slots,
 * locked-style buttons and offer. A test stores the level and unlocked styles, builds the scene,
 * then activates the panel, which reads that progress as it is shown. The results appear in three
 * places: the slots' look, the buttons laid over locked slots, and the tag held by the reward
 * manager, which names the current offer. Showing also depends on a permission held by the
 * assembly screen.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "ads/OffersFixture.hpp"

namespace rb::test {
namespace {

class OffersPunchPanelTest : public OffersFixture {
  protected:
    /// The panel with the permission given, the offer holder naming a part kind.
    void Build(bool permission = true) {
        punch = AddPunchPanel(permission);
        // "Jainsaw" is none of the three styles, so finding it unchanged after a showing proves
        // that no offer was named.
        rewards = &AddRewardManager("Jainsaw");
        scene.Frame(0.02);
    }
    void Show() { punch.panel->SetActive(true); }

    PunchPanelScene punch;
    RewardManager* rewards = nullptr;
};

// One stored level with the result expected when no style is unlocked; an empty `level` leaves the
// key unwritten.
struct LevelCase {
    const char* name;
    std::optional<int> level;
    /// The locked-style buttons shown (see PunchPanelScene::Shown).
    const char* shown;
    /// Whether the offer panel opens, and the offer named afterwards.
    bool offerPanel;
    const char* objectTag;
};

class OffersPunchLevelTest : public OffersPunchPanelTest,
                             public ::testing::WithParamInterface<LevelCase> {};

TEST_P(OffersPunchLevelTest, WithNothingUnlockedTheLevelDecidesTheButtonsAndTheOffer) {
    const LevelCase& c = GetParam();
    if (c.level) prefs.WriteInt("LevelNumber", *c.level);
    Build();

    Show();

    EXPECT_EQ(punch.Shown(), c.shown);
    EXPECT_EQ(punch.offerPanel->ActiveSelf(), c.offerPanel);
    EXPECT_EQ(rewards->objectTag, c.objectTag);
    for (int i = 0; i < 3; ++i) {
        // Slots keep their locked look at every level here: reaching a level brings up a button
        // over the slot but does not unlock the style.
        EXPECT_TRUE(punch.SlotLocked(i)) << "slot " << i + 1;
        // A shown button lies over its style's slot.
        if (punch.btns[i]->ActiveSelf()) {
            EXPECT_TRUE(Near(punch.btns[i]->GetTransform().Position(),
                             punch.slots[i]->GetTransform().Position()));
        }
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// Buttons accumulate from levels 2, 5 and 8, while the offer opens only at exactly those levels.
// So level 7 still shows "FR." but opens no offer and leaves the tag alone. The levels on either
// side of these steps guard against an off-by-one.
INSTANTIATE_TEST_SUITE_P(Levels, OffersPunchLevelTest,
                         ::testing::Values(LevelCase{"NoKey", {}, "...", false, "Jainsaw"},
                                           LevelCase{"Level1", 1, "...", false, "Jainsaw"},
                                           LevelCase{"Level2", 2, "F..", true, "Fury"},
                                           LevelCase{"Level4", 4, "F..", false, "Jainsaw"},
                                           LevelCase{"Level5", 5, "FR.", true, "Robot"},
                                           LevelCase{"Level7", 7, "FR.", false, "Jainsaw"},
                                           LevelCase{"Level8", 8, "FRZ", true, "Zombie"},
                                           LevelCase{"Level9", 9, "FRZ", false, "Jainsaw"},
                                           // A damaged store.
                                           LevelCase{"HugeLevel", INT_MAX, "FRZ", false, "Jainsaw"},
                                           LevelCase{"NegativeLevel", -8, "...", false, "Jainsaw"}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return info.param.name;
                         });

// The offer depends on the level alone, while the slot and its button depend on the unlock key.
// With "Fury" already stored, the offer names it again but no locked-style button is shown.
TEST_F(OffersPunchPanelTest, AtLevel2WithFuryUnlockedTheOfferStillOpensOverTheUnlockedSlot) {
    prefs.WriteInt("LevelNumber", 2);
    prefs.WriteString("Fury", "true");
    Build();

    Show();

    EXPECT_TRUE(punch.offerPanel->ActiveSelf());
    EXPECT_EQ(rewards->objectTag, "Fury");
    EXPECT_TRUE(punch.SlotUnlocked(0, "Fury"));
    EXPECT_EQ(punch.Shown(), "...");
    EXPECT_TRUE(punch.SlotLocked(1));
    EXPECT_TRUE(punch.SlotLocked(2));
}

TEST_F(OffersPunchPanelTest, UnlockedStylesShowTheirSlotsBesideTheLockedOnesButtons) {
    prefs.WriteInt("LevelNumber", 9);
    prefs.WriteString("Robot", "");  // any value counts: only the key is tested
    Build();

    Show();

    // At level 9 each style has been reached, so the gap in the middle comes only from the "Robot"
    // key.
    EXPECT_EQ(punch.Shown(), "F.Z");
    EXPECT_TRUE(punch.SlotLocked(0));
    EXPECT_TRUE(punch.SlotUnlocked(1, "Robot"));
    EXPECT_TRUE(punch.SlotLocked(2));
}

TEST_F(OffersPunchPanelTest, WithoutThePermissionNothingIsBuiltAtAnyLevel) {
    Build(false);
    // With the permission given, levels 2 and 5 would open an offer and level 9 would show three
    // buttons, so the permission alone explains the empty panel.
    for (int level : {2, 5, 9}) {
        prefs.WriteInt("LevelNumber", level);
        Show();
        EXPECT_EQ(punch.Shown(), "...") << "level " << level;
        EXPECT_FALSE(punch.offerPanel->ActiveSelf());
        EXPECT_EQ(rewards->objectTag, "Jainsaw");
        // Hiding the panel makes the next Show a fresh activation that reads the new level.
        punch.panel->SetActive(false);
    }
    // Nor while the assembly screen, which gives the permission, is not shown.
    partsFlick->isCanShowGetPunchPanel = true;
    // The flag is now true and the level is still 9 from the last round, so only the inactive
    // owner holds the panel back.
    partsFlick->Owner().SetActive(false);
    Show();
    EXPECT_EQ(punch.Shown(), "...");
    EXPECT_FALSE(punch.offerPanel->ActiveSelf());
}

TEST_F(OffersPunchPanelTest, DisableBtnHidesTheButtonsOfThePaidTagAndHidingThePanelHidesAll) {
    prefs.WriteInt("LevelNumber", 9);
    Build();
    Show();
    // A second button of one style, as a scene might duplicate one.
    punch.btns[2]->SetTag("Robot");

    rewards->objectTag = "Robot";
    punch.styles->DisableBtn();
    // Both buttons tagged "Robot" are hidden, the retagged third one included, unlike the part
    // lists, where one call removes only the first match.
    EXPECT_EQ(punch.Shown(), "F..");

    // "Fury" is still showing at this point, so this checks that hiding the panel clears buttons
    // no one has paid for.
    punch.panel->SetActive(false);
    for (SceneObject* b : punch.btns) EXPECT_FALSE(b->ActiveSelf());
}

TEST_F(OffersPunchPanelTest, AScenePanelShortOfSlotsOrButtonsIsSkippedWithClearErrors) {
    // Only the "Fury" slot and the first locked-style button.
    punch = AddPunchPanel(true);
    rewards = &AddRewardManager("Jainsaw");
    scene.Destroy(*punch.slots[1]);
    scene.Destroy(*punch.slots[2]);
    punch.styles->btns.resize(1);
    // Lets the two destroyed slots leave the panel before it is shown.
    scene.Frame(0.02);
    // Level 8 reaches the three styles and "Robot" is unlocked, so the panel has work to do for
    // slots and buttons that are gone.
    prefs.WriteInt("LevelNumber", 8);
    prefs.WriteString("Robot", "true");

    Show();

    EXPECT_TRUE(punch.btns[0]->ActiveSelf());
    // The offer is still named although the "Zombie" slot and its list entry are missing: the gaps
    // do not stop the rest of the showing.
    EXPECT_EQ(rewards->objectTag, "Zombie");
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty()) << "the missing slot is reported";

    // Numbers that name no slot change nothing, not even the offer panel at child 0.
    const bool offerShown = punch.offerPanel->ActiveSelf();
    // Slot numbers match child indices and start at 1. Here 0 would hit the offer panel, 4 lies
    // past the last slot even of a full panel, and -1 and INT_MAX test the far ends of the range.
    for (int number : {0, -1, 4, INT_MAX}) punch.styles->EnablePunch(number, "Fury");
    EXPECT_EQ(punch.offerPanel->ActiveSelf(), offerShown);
    EXPECT_TRUE(punch.SlotLocked(0));
}

}  // namespace
}  // namespace rb::test
