/*
 * Checks how LocationChange prepares a fight when the screen it sits on is shown, and what it
 * starts when that screen is hidden again. LocationStage builds the scene with the screen
 * inactive, Open stores a level number and shows the screen, and Close hides it. Take then copies
 * the flags of the scene into a Picture, so a test can compare the whole state at once. Locations
 * have to be preset before Open, because showing the screen is what makes the chooser act.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fight/AnimationControl.hpp"
#include "fight/DisablePlayerHealthPanel.hpp"
#include "fight/LocationChange.hpp"
#include "fight/PartDestroy.hpp"
#include "fight/PlayerDamageEvent.hpp"
#include "platform/animation/Animator.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;
using LocationFlags = std::array<bool, 3>;

// Everything the location chooser may touch, as one comparable picture.
struct Picture {
    // Entries for which the chooser has no location stay false, since Take starts from a zeroed
    // Picture.
    LocationFlags locations;
    std::array<bool, 2> panels;
    bool pushBtn, walls, enemySensor, playerSensor, tower, hiderTower;
    bool playerPush, playerDefense, enemyPush, enemyWalk, enemyFight;
    bool operator==(const Picture&) const = default;
};

// The assembly screen with the location chooser, the fight's objects it prepares, and both
// robots' animators. Every flag the chooser clears starts set, so clearing is seen.
class LocationStage {
  public:
    // Smaller counts give the chooser lists that are too short on purpose. More than three
    // locations are not supported, because SetLocations reads its flags from an array of three.
    explicit LocationStage(std::size_t locationCount = 3, std::size_t panelCount = 2) {
        SceneObject& player = fx.CreateObject("Player");
        SceneObject& enemy = fx.CreateObject("Enemy");
        playerAnim = &player.AddComponent<Animator>();
        enemyAnim = &enemy.AddComponent<Animator>();
        // Both robots get the same four flags, but Take reads only push and defense from the
        // player and push, walk and fight from the enemy.
        for (Animator* a : {playerAnim, enemyAnim}) {
            a->controller = "animation/robot.controller.json";
            for (const char* name : {"isPush", "isDefense", "isWalk", "isFight"})
                a->SetBool(name, true);
        }
        control = &fx.Add<AnimationControl>("Robots");
        control->anim = playerAnim;
        control->animEnemy = enemyAnim;
        control->player = &player;
        control->enemy = &enemy;
        control->isInMenu = true;

        enemySensor = &fx.Add<PartDestroy>("EnemySensor");
        playerSensor = &fx.Add<PlayerDamageEvent>("PlayerSensor");
        // The panel hider lives on a screen that is hidden while the assembly screen is open.
        SceneObject& punchScreen = fx.CreateObject("PunchScreen");
        hider = &fx.Add<DisablePlayerHealthPanel>("Hider", &punchScreen);
        // Hidden before the scene awakens, so the chooser has to reach the hider while its screen
        // is inactive.
        punchScreen.SetActive(false);

        screen = &fx.CreateObject("AssemblyScreen");
        // Inactive before the chooser is added, so nothing is prepared until Open shows the screen
        // with all the references below filled in.
        screen->SetActive(false);
        chooser = &screen->AddComponent<LocationChange>();
        chooser->pushBtn = &fx.CreateObject("PushButton");
        chooser->walls = &fx.CreateObject("Walls");
        chooser->partDestroy = enemySensor;
        chooser->playerDamageEvent = playerSensor;
        for (std::size_t i = 0; i < locationCount; ++i)
            chooser->locations.emplace_back(&fx.CreateObject("Location" + std::to_string(i)));
        for (std::size_t i = 0; i < panelCount; ++i)
            chooser->healthPanels.emplace_back(&fx.CreateObject("Panel" + std::to_string(i)));
    }

    // The loop follows the chooser's list, not the array: with two locations the third flag is
    // ignored, and with none the call does nothing.
    void SetLocations(LocationFlags active) {
        for (std::size_t i = 0; i < chooser->locations.size(); ++i)
            chooser->locations[i]->SetActive(active[i]);
    }

    // Opens the assembly screen with "LevelNumber" as given (nullopt: absent).
    void Open(std::optional<int> level) {
        // Written before the screen is shown, so the chooser finds the number when it reads it.
        // With nullopt an earlier number stays stored, so on a used stage the call means "open
        // with what is there".
        if (level) fx.prefs.WriteInt("LevelNumber", *level);
        // The scene awakens while the screen is still hidden, which leaves the activation below as
        // the trigger. A second Open on the same stage skips this and only shows the screen again.
        if (!fx.GetScene().IsAwake()) fx.GetScene().Awaken();
        screen->SetActive(true);
    }
    void Close() { screen->SetActive(false); }

    Picture Take() const {
        Picture p{};
        // Bounded by the Picture's array and by the list, so a short list is read without going
        // past its end.
        for (std::size_t i = 0; i < 3 && i < chooser->locations.size(); ++i)
            p.locations[i] = chooser->locations[i]->ActiveSelf();
        for (std::size_t i = 0; i < 2 && i < chooser->healthPanels.size(); ++i)
            p.panels[i] = chooser->healthPanels[i]->ActiveSelf();
        p.pushBtn = chooser->pushBtn->ActiveSelf();
        p.walls = chooser->walls->ActiveSelf();
        p.enemySensor = enemySensor->Enabled();
        p.playerSensor = playerSensor->Enabled();
        p.tower = chooser->isTowerLevel;
        p.hiderTower = hider->isTowerLevel;
        p.playerPush = playerAnim->GetBool("isPush");
        p.playerDefense = playerAnim->GetBool("isDefense");
        p.enemyPush = enemyAnim->GetBool("isPush");
        p.enemyWalk = enemyAnim->GetBool("isWalk");
        p.enemyFight = enemyAnim->GetBool("isFight");
        return p;
    }

    GameFixture fx;
    Animator* playerAnim = nullptr;
    Animator* enemyAnim = nullptr;
    AnimationControl* control = nullptr;
    PartDestroy* enemySensor = nullptr;
    PlayerDamageEvent* playerSensor = nullptr;
    DisablePlayerHealthPanel* hider = nullptr;
    SceneObject* screen = nullptr;
    LocationChange* chooser = nullptr;
};

// First switches location 0 on and leaves the others alone. Tower shows only location 1, and
// Second shows only location 2.
enum class Kind { First, Tower, Second };

struct LevelCase {
    std::optional<int> level;
    // The test only asks whether this is Tower; First and Second differ through the after flags.
    Kind kind;
    LocationFlags before;  // the locations as the previous level left them
    LocationFlags after;
};

// GoogleTest finds this overload by argument type and uses it to name the case in failure
// messages.
void PrintTo(const LevelCase& c, std::ostream* os) {
    if (c.level)
        *os << "LevelNumber " << *c.level;
    else
        *os << "no LevelNumber";
}

class LevelKinds : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelKinds, OpeningPreparesTheLevelAndClosingStartsItsFight) {
    const LevelCase& c = GetParam();
    LocationStage stage;
    stage.SetLocations(c.before);
    stage.Open(c.level);

    const bool tower = c.kind == Kind::Tower;
    // Taken while the screen is open; it is also the baseline for the check after closing.
    const Picture prepared = stage.Take();
    EXPECT_EQ(prepared.locations, c.after);
    EXPECT_EQ(prepared.panels, (std::array<bool, 2>{!tower, !tower}));
    EXPECT_FALSE(prepared.pushBtn);
    EXPECT_EQ(prepared.walls, !tower);
    EXPECT_EQ(prepared.enemySensor, !tower);
    EXPECT_EQ(prepared.playerSensor, !tower);
    EXPECT_EQ(prepared.tower, tower);
    EXPECT_EQ(prepared.hiderTower, tower) << "the hidden panel hider is told too";
    // The stage set all of these to true, so false here means that opening cleared them.
    EXPECT_FALSE(prepared.playerPush || prepared.playerDefense || prepared.enemyPush ||
                 prepared.enemyWalk || prepared.enemyFight);

    stage.Close();
    // Starting from a copy means the comparison also covers every field not named here. On a tower
    // level only the two push flags and the push button may change.
    Picture expected = prepared;
    if (tower) {
        expected.playerPush = expected.enemyPush = true;
        expected.pushBtn = true;
    }
    EXPECT_EQ(stage.Take(), expected) << "closing on an ordinary level changes nothing";
}

// kOff0, kOff1 and kOff2 start with the location of that index hidden, so a case sees it being
// switched on rather than finding it already on.
constexpr LocationFlags kOff0{false, true, true};
constexpr LocationFlags kOff1{true, false, true};
constexpr LocationFlags kOff2{true, true, false};
constexpr LocationFlags kAll{true, true, true};
constexpr LocationFlags kTowerShown{false, true, false};
constexpr LocationFlags kSecondShown{false, false, true};

// The tower rows leave remainder 4 when divided by 5: 4, 9, 14 and INT_MAX - 3, which is
// 2147483644. INT_MAX leaves 2 and counts as Second, and adding 1 to it first would overflow an
// int.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelKinds,
    ::testing::Values(
        // The first four levels show the first location and leave the others as they are.
        LevelCase{std::nullopt, Kind::First, kOff0, kAll}, LevelCase{0, Kind::First, kOff0, kAll},
        LevelCase{1, Kind::First, kOff0, kAll}, LevelCase{2, Kind::First, kOff0, kAll},
        LevelCase{3, Kind::First, kOff0, kAll}, LevelCase{4, Kind::Tower, kOff1, kTowerShown},
        LevelCase{5, Kind::Second, kOff2, kSecondShown},
        LevelCase{9, Kind::Tower, kOff1, kTowerShown},
        LevelCase{10, Kind::Second, kOff2, kSecondShown},
        LevelCase{14, Kind::Tower, kAll, kTowerShown},
        // Values the game never stores: a negative level counts as one of the first, and the
        // largest ones are sorted without overflowing.
        LevelCase{-1, Kind::First, kOff0, kAll}, LevelCase{INT_MIN, Kind::First, kOff0, kAll},
        LevelCase{INT_MAX - 3, Kind::Tower, kOff1, kTowerShown},
        LevelCase{INT_MAX, Kind::Second, kOff2, kSecondShown}));

// Uses one stage for two levels in a row, so the second opening starts from what the tower left
// behind instead of from a fresh scene.
TEST(LocationChange, AnOrdinaryLevelAfterATowerGetsItsSensorsPanelsAndRobotsBack) {
    LocationStage stage;
    stage.Open(4);
    stage.Close();
    // Stored while the screen is closed; the Open(nullopt) that follows does not touch it, so the
    // chooser sees level 5.
    stage.fx.prefs.WriteInt("LevelNumber", 5);
    stage.Open(std::nullopt);

    const Picture p = stage.Take();
    EXPECT_EQ(p.locations, kSecondShown);
    EXPECT_EQ(p.panels, (std::array<bool, 2>{true, true}));
    EXPECT_TRUE(p.enemySensor && p.playerSensor);
    EXPECT_FALSE(p.tower);
    EXPECT_FALSE(p.pushBtn);
    // Closing level 4 set both push flags, so this opening has to clear them again.
    EXPECT_FALSE(p.playerPush || p.enemyPush) << "the tower's push is cleared";
    // An ordinary level on a fresh stage has its walls only because they were never hidden. Here
    // level 4 hid them, and opening level 5 leaves them so.
    EXPECT_FALSE(p.walls) << "the walls come back through the tower's result, not here";
}

struct ShortCase {
    int level;
    std::size_t locations, panels;
    LocationFlags after;  // missing entries read false
    // Listed in sorted order, because the log lines are sorted before the comparison. A message
    // that is logged twice has to appear twice.
    std::vector<std::string> errors;
};

TEST(LocationChange, ShortListsAreSkippedWithAnErrorAndTheRestIsPrepared) {
    const ShortCase cases[] = {
        {4,
         2,
         1,
         {false, true, false},
         {"LocationChange on 'AssemblyScreen': healthPanels[1] is missing (the list holds 1 "
          "entries); it is skipped",
          "LocationChange on 'AssemblyScreen': healthPanels[1] is missing (the list holds 1 "
          "entries); it is skipped",
          "LocationChange on 'AssemblyScreen': locations[2] is missing (the list holds 2 entries); "
          "it is skipped"}},
        {5,
         2,
         2,
         {false, false, false},
         {"LocationChange on 'AssemblyScreen': locations[2] is missing (the list holds 2 entries); "
          "it is skipped"}},
        {0,
         0,
         0,
         {false, false, false},
         {"LocationChange on 'AssemblyScreen': healthPanels[0] is missing (the list holds 0 "
          "entries); it is skipped",
          "LocationChange on 'AssemblyScreen': healthPanels[1] is missing (the list holds 0 "
          "entries); it is skipped",
          "LocationChange on 'AssemblyScreen': locations[0] is missing (the list holds 0 entries); "
          "it is skipped"}},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE("LevelNumber " + std::to_string(c.level));
        LocationStage stage(c.locations, c.panels);
        // Everything starts visible, so level 5 with two locations must still hide both of them
        // although the one it wants to show is missing.
        stage.SetLocations(kAll);
        stage.Open(c.level);

        const Picture p = stage.Take();
        EXPECT_EQ(p.locations, c.after);
        const bool tower = c.level == 4;
        EXPECT_EQ(p.tower, tower);
        // The walls and the sensor are checked to show that a gap in a list does not stop the rest
        // of the preparation.
        EXPECT_EQ(p.walls, !tower);
        EXPECT_EQ(p.enemySensor, !tower);
        std::vector<std::string> errors;
        // Errors from other components are left out, so only the chooser's own reports count.
        for (const std::string& line : stage.fx.log.Texts(LogLevel::Error))
            if (line.starts_with("LocationChange")) errors.push_back(line);
        // Sorting keeps the test independent of the order in which the chooser walks its lists.
        std::sort(errors.begin(), errors.end());
        EXPECT_EQ(errors, c.errors);
    }
}

}  // namespace
}  // namespace rb
