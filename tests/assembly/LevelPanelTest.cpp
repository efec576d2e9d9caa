/*
 * Checks how a strip of level slots and a level caption are drawn from the saved "LevelNumber". A
 * test first builds the strip, may then alter the panel's slot list, and finally calls Open, which
 * stores the level and awakens the scene, so the setup has to come before it. Results are read
 * back through the fixture's own slot pointers, not through the panel's list. Stored levels count
 * from zero while the numbers shown count from one, and a strip stands for a block of five levels
 * whose last slot stays as the scene drew it.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "assembly/LevelPanelShow.hpp"
#include "assembly/ShowLevelNumber.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;

// How the scene draws a slot before the panel touches it.
constexpr const char* kSceneText = "tower";
// These values differ from what the panel assigns, so a slot it skipped can be told from one it
// drew.
constexpr const char* kSceneSprite = "towerSlot";
constexpr Color kSceneColor{0.1f, 0.2f, 0.3f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kDimmed{0.8f, 0.8f, 0.8f, 0.8f};

// One slot of the strip: background image, number text (child 0), marker (child 1). Markers
// start shown so that a marker the panel hides is told apart from one it leaves alone.
struct Slot {
    SceneObject* object = nullptr;
    Image* image = nullptr;
    Text* number = nullptr;
    SceneObject* marker = nullptr;
};

class LevelPanelTest : public ::testing::Test {
  protected:
    // The panel with `slotCount` slots; `levels` lists them all unless the test changes it.
    LevelPanelShow& BuildPanel(std::size_t slotCount = 5) {
        panel = &fx.Add<LevelPanelShow>("LevelPanel");
        panel->completeLevel = "complete";
        panel->tempLevel = "current";
        for (std::size_t k = 0; k < slotCount; ++k) {
            Slot slot;
            slot.object = &fx.CreateObject("Slot" + std::to_string(k), &panel->Owner());
            slot.image = &slot.object->AddComponent<Image>();
            slot.image->SetSprite(kSceneSprite);
            slot.image->SetColor(kSceneColor);
            // The number has to be created before the marker, since the order of creation makes
            // them child 0 and child 1.
            slot.number = &fx.Add<Text>("Number", slot.object);
            slot.number->SetText(kSceneText);
            slot.marker = &fx.CreateObject("Marker", slot.object);
            slots.push_back(slot);
            // The slot goes into two lists: the panel's, which a test may shorten, and the
            // fixture's, which still reaches the slots dropped from it.
            panel->levels.emplace_back(slot.object);
        }
        return *panel;
    }

    // With no level the key stays unwritten, which is a different case from a stored 0.
    void Open(std::optional<int> level) {
        if (level) fx.prefs.WriteInt("LevelNumber", *level);
        fx.GetScene().Awaken();
    }

    GameFixture fx;
    LevelPanelShow* panel = nullptr;
    std::vector<Slot> slots;
};

// The expected strip: numbers of slots 0 to 3, the highlighted slot (-1: none), the markers.
struct PanelCase {
    int level;
    std::array<const char*, 4> numbers;
    // An index into the strip, not a level: 12 lies in the block that starts at 10, so its index
    // is 12 - 10 = 2.
    int current;
    std::array<bool, 4> markers;
};

// GoogleTest finds this overload when it prints a parameter, so a failing case is named by its
// level.
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << "LevelNumber " << c.level;
}

class LevelPanelCases : public LevelPanelTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(LevelPanelCases, StripShowsTheBlockOfTheSavedLevel) {
    const PanelCase& c = GetParam();
    BuildPanel();
    Open(c.level);

    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const Slot& slot = slots[static_cast<std::size_t>(k)];
        EXPECT_EQ(slot.number->GetText(), c.numbers[static_cast<std::size_t>(k)]);
        // A current of -1 matches no k, so the four slots must look complete, as for level 4,
        // whose place is the tower slot.
        EXPECT_EQ(slot.image->Sprite(), k == c.current ? "current" : "complete");
        EXPECT_EQ(slot.image->GetColor(), k == c.current ? kWhite : kDimmed);
        EXPECT_EQ(slot.marker->ActiveSelf(), c.markers[static_cast<std::size_t>(k)]);
    }
    const Slot& tower = slots[4];
    EXPECT_EQ(tower.number->GetText(), kSceneText) << "the tower slot keeps its scene look";
    EXPECT_EQ(tower.image->Sprite(), kSceneSprite);
    EXPECT_EQ(tower.image->GetColor(), kSceneColor);
    EXPECT_TRUE(tower.marker->ActiveSelf());
}

// The block start is the level divided by five, truncated toward zero, times five. Level 8 gives
// 5, hence the numbers 6 to 9 and the highlight 8 - 5 = 3. INT_MIN gives -2147483645, so the first
// number is -2147483644 and the offset of -3 matches no slot. INT_MAX gives 2147483645, and the
// last two numbers of its strip are already larger than an int can hold.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPanelCases,
    ::testing::Values(PanelCase{0, {"1", "2", "3", "4"}, 0, {false, false, true, false}},
                      PanelCase{2, {"1", "2", "3", "4"}, 2, {false, false, true, false}},
                      PanelCase{3, {"1", "2", "3", "4"}, 3, {false, false, true, false}},
                      PanelCase{4, {"1", "2", "3", "4"}, -1, {false, false, true, false}},
                      PanelCase{5, {"6", "7", "8", "9"}, 0, {true, false, false, true}},
                      PanelCase{8, {"6", "7", "8", "9"}, 3, {true, false, false, true}},
                      PanelCase{12, {"11", "12", "13", "14"}, 2, {false, false, false, false}},
                      // Values the game never stores: no slot outside the strip is touched, and the
                      // numbers do not wrap around.
                      PanelCase{-1, {"1", "2", "3", "4"}, -1, {false, false, true, false}},
                      PanelCase{INT_MIN,
                                {"-2147483644", "-2147483643", "-2147483642", "-2147483641"},
                                -1,
                                {false, false, false, false}},
                      PanelCase{INT_MAX,
                                {"2147483646", "2147483647", "2147483648", "2147483649"},
                                2,
                                {false, false, false, false}}));

TEST_F(LevelPanelTest, WithoutASavedLevelTheStripStartsAtTheFirstLevel) {
    BuildPanel();
    Open(std::nullopt);
    EXPECT_EQ(slots[0].number->GetText(), "1");
    EXPECT_EQ(slots[0].image->Sprite(), "current");
}

TEST_F(LevelPanelTest, AShortOrHoledSlotListDrawsOnlyTheSlotsItHas) {
    BuildPanel(4);
    panel->levels.resize(3);
    // A hole in the middle must be stepped over without shifting the rest: slot 2 still gets 3,
    // not 2.
    panel->levels[1].Reset();
    Open(3);  // the current slot, 3, is missing

    EXPECT_EQ(slots[0].number->GetText(), "1");
    EXPECT_EQ(slots[1].number->GetText(), kSceneText);
    EXPECT_EQ(slots[2].number->GetText(), "3");
    EXPECT_EQ(slots[3].number->GetText(), kSceneText);

    // Switching the panel off and on makes it draw again, this time from an empty list.
    panel->levels.clear();
    panel->SetEnabled(false);
    panel->SetEnabled(true);
    EXPECT_EQ(fx.log.Texts(LogLevel::Error).size(), 0u);
}

TEST_F(LevelPanelTest, BothDisplaysRedrawWhenShownAgain) {
    BuildPanel();
    // The caption sits below the panel's object, so switching that object off and on reaches both
    // displays.
    ShowLevelNumber& caption = fx.Add<ShowLevelNumber>("Caption", &panel->Owner());
    Text& text = caption.Owner().AddComponent<Text>();
    Open(std::nullopt);
    EXPECT_EQ(text.GetText(), "Level: 1");

    // Level 6 lies in the block that starts at 5, so slot 1 shows 7 and takes the highlight that
    // slot 0 had after the first drawing.
    fx.prefs.WriteInt("LevelNumber", 6);
    panel->Owner().SetActive(false);
    panel->Owner().SetActive(true);
    EXPECT_EQ(text.GetText(), "Level: 7");
    EXPECT_EQ(slots[1].number->GetText(), "7");
    EXPECT_EQ(slots[1].image->Sprite(), "current");
    EXPECT_EQ(slots[0].image->Sprite(), "complete");
}

TEST_F(LevelPanelTest, CaptionOfTheLargestStoredLevelDoesNotWrapAround) {
    Text& text = fx.Add<Text>("Caption");
    text.Owner().AddComponent<ShowLevelNumber>();
    // The caption shows the level plus one, which for INT_MAX no longer fits an int.
    Open(INT_MAX);
    EXPECT_EQ(text.GetText(), "Level: 2147483648");
}

}  // namespace
}  // namespace rb
