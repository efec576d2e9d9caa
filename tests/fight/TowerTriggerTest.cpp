/*
 * Runs a tower trigger in a small scene and checks what a robot entering its zone changes: the
 * stored level, the end screen and its text, both robots' places and animator flags, the menu flag
 * and the walls. TowerStage wires the scene, awakens it and then sets the walking flags. The tests
 * push a root object forward frame by frame until a condition holds, then read the results from
 * the stage. A starting level has to be stored before the push, since the entry is what advances
 * it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "ads/RewardManager.hpp"
#include "fight/AnimationControl.hpp"
#include "fight/TowerTrigger.hpp"
#include "flow/EndScreenRegistry.hpp"
#include "flow/WinElements.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/ui/Text.hpp"
#include "support/Expect.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::ExpectAt;
using test::GameFixture;

// A decided fight puts the player here, not back at kPlayerStart, so a check against this place
// cannot pass on a player that never moved.
constexpr Vec3 kPlayerReturn{5, -5, -4};
constexpr Vec3 kEnemyStart{-0.5f, 0, 4};
constexpr Vec3 kPlayerStart{0.5f, 0, 0};

// A tower arena: a static trigger zone at z = 9..11, the two robots on lanes crossing it, the
// walls (down, as on a tower level) and the end screen (hidden). Each robot is a root object
// with one kinematic box "Body" below it that carries the robot's tag, and an animator.
class TowerStage {
  public:
    explicit TowerStage(bool endScreenHasWinElements = true) {
        fx.GetScene().SetRegistry(&registry);
        rewards = &fx.Add<RewardManager>("Rewards");
        player = &Robot("PlayerRobot", "Player", kPlayerStart);
        enemy = &Robot("EnemyRobot", "Enemy", kEnemyStart);
        control = &fx.Add<AnimationControl>("Robots");
        control->anim = player->GetComponent<Animator>();
        control->animEnemy = enemy->GetComponent<Animator>();
        control->player = player;
        control->enemy = enemy;

        walls = &fx.CreateObject("Walls");
        walls->SetActive(false);
        screen = &fx.CreateObject("EndScreen");
        if (endScreenHasWinElements) BuildEndScreen();
        screen->SetActive(false);

        SceneObject& zone = fx.CreateObject("TowerZone");
        zone.GetTransform().SetPosition({0, 0, 10});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({2, 4, 2});
        box.SetTrigger(true);
        trigger = &zone.AddComponent<TowerTrigger>();
        trigger->victoryScreen = screen;
        trigger->player = player;
        trigger->enemy = enemy;
        trigger->walls = walls;

        // Awaken comes after all the wiring, so the components wake with their references set and
        // with the walls and end screen already hidden.
        fx.GetScene().Awaken();
        fx.Frame();
        // The fight is on: both robots push and walk.
        for (Animator* a : {Anim(*player), Anim(*enemy)}) {
            // Set to true here so that finding them false after an entry shows that they were
            // cleared.
            a->SetBool("isPush", true);
            a->SetBool("isWalk", true);
        }
    }

    static ComponentRegistry EndScreenRegistry() {
        ComponentRegistry r;
        RegisterEndScreenComponents(r);
        return r;
    }

    static Animator* Anim(const SceneObject& robot) { return robot.GetComponent<Animator>(); }

    // Moves mover towards the zone, one step per frame, until done() holds; false if it never did.
    bool Push(SceneObject& mover, const std::function<bool()>& done) {
        // At most 100 steps of 0.25 make 25 units; the player, starting at z = 0, reaches the
        // zone's near face at 9 in 36. The cap turns an entry that never happens into a false
        // result instead of an endless loop. The step is small beside the zone's depth of 2, so
        // the mover cannot jump over it between frames.
        for (int frame = 0; frame < 100; ++frame) {
            Transform& t = mover.GetTransform();
            t.SetPosition(t.Position() + Vec3{0, 0, 0.25f});
            fx.Frame();
            if (done()) return true;
        }
        return false;
    }
    // Pushes a robot in until the zone sends it back to its place.
    bool PushBack(SceneObject& robot) {
        // Each step adds 0.25 to z, so a z below the last one means the robot was sent back.
        // Waiting for the end screen to show would not do for repeated entries, because the tests
        // do not hide it again after the first one.
        float lastZ = robot.GetTransform().Position().z;
        return Push(robot, [&] {
            const float z = robot.GetTransform().Position().z;
            const bool sentBack = z < lastZ;
            lastZ = z;
            return sentBack;
        });
    }

    // The trigger asks the end screen for its result through the registry, as in a loaded scene.
    ComponentRegistry registry = EndScreenRegistry();
    // Declared after registry so that it is destroyed first: its scene has been given registry's
    // address.
    GameFixture fx;
    RewardManager* rewards = nullptr;
    SceneObject* player = nullptr;
    SceneObject* enemy = nullptr;
    AnimationControl* control = nullptr;
    SceneObject* walls = nullptr;
    SceneObject* screen = nullptr;
    Text* caption = nullptr;
    WinElements* elements = nullptr;
    TowerTrigger* trigger = nullptr;

  private:
    SceneObject& Robot(const std::string& name, const std::string& tag, Vec3 at) {
        SceneObject& root = fx.CreateObject(name);
        root.GetTransform().SetPosition(at);
        root.AddComponent<Animator>().controller = "animation/robot.controller.json";
        Body(root, tag);
        return root;
    }

    void Body(SceneObject& root, const std::string& tag) {
        SceneObject& body = fx.CreateObject("Body", &root);
        body.SetTag(tag);
        body.AddComponent<BoxCollider>();
        // Kinematic, so gravity and contacts do not move the robot and the checks on exact places
        // can hold.
        body.AddComponent<Rigidbody>().SetKinematic(true);
    }

    // A complete end screen, so that its texts can run whatever they show.
    void BuildEndScreen() {
        fx.prefs.WriteInt("RateUs", 1);
        elements = &screen->AddComponent<WinElements>();
        caption = &fx.Add<Text>("Caption", screen);
        elements->resultPanel = caption;
        // The order counts: the victory test expects the item at index 1, tagged Spring, to be
        // offered. Both start hidden, so one found active was picked by the result text.
        for (const char* tag : {"Hammer", "Spring"}) {
            SceneObject& item = fx.CreateObject(std::string("Won") + tag, screen);
            item.SetTag(tag);
            item.SetActive(false);
            elements->winObjects.emplace_back(&item);
        }
        for (int i = 0; i < 8; ++i) {
            SceneObject& item = fx.CreateObject("Meter" + std::to_string(i), screen);
            item.SetActive(false);
            elements->imageObjects.emplace_back(&item);
        }
        elements->joystick = &fx.CreateObject("Joystick");
        elements->winEmoji = &fx.CreateObject("Happy", screen);
        elements->looseEmoji = &fx.CreateObject("Sad", screen);
        elements->_youUnlock = &fx.CreateObject("YouUnlock", screen);
        elements->_get = &fx.CreateObject("Get", screen);
        elements->_next = &fx.CreateObject("Next", screen);
    }
};

enum class Entrant { Player, Enemy, Other };

// An empty before means no LevelNumber is stored at the start; an empty after means the key must
// still be absent at the end, not merely zero.
struct ResultCase {
    const char* name;
    Entrant entrant;
    std::optional<int> before;
    std::optional<int> after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ResultCase's namespace;
// failing cases then print their name.
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class TowerResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(TowerResults, TheRobotThatEntersLosesAndBothGoBackToTheirPlaces) {
    const ResultCase& c = GetParam();
    TowerStage stage;
    if (c.before) stage.fx.prefs.WriteInt("LevelNumber", *c.before);
    // The enemy has walked away from its start place.
    const Vec3 enemyWalked{-0.5f, 1, 6};
    // Differs from kEnemyStart in y and z, so the later check can tell an enemy that was sent back
    // from one left alone, even when the player is the one entering.
    stage.enemy->GetTransform().SetPosition(enemyWalked);

    SceneObject* mover = c.entrant == Entrant::Player  ? stage.player
                         : c.entrant == Entrant::Enemy ? stage.enemy
                                                       : nullptr;
    if (!mover) {
        mover = &stage.fx.CreateObject("LoosePart");
        mover->GetTransform().SetPosition({0, 0, 6});
        // This tag begins with the enemy robot's own tag, Enemy, so a match on only part of a tag
        // would decide a result here.
        mover->SetTag("EnemyPart");
        mover->AddComponent<BoxCollider>();
        mover->AddComponent<Rigidbody>().SetKinematic(true);
    }
    if (c.entrant == Entrant::Other) {
        // Through the zone and out at the far side.
        ASSERT_TRUE(stage.Push(*mover, [&] { return mover->GetTransform().Position().z > 12; }));
        EXPECT_FALSE(stage.screen->ActiveSelf()) << "an end screen with no result on it";
    } else {
        ASSERT_TRUE(stage.Push(*mover, [&] { return stage.screen->ActiveSelf(); }))
            << "a robot's entry shows the end screen";
    }

    // An enemy entry raises the level by one, with a missing key counting as 0: none becomes 1,
    // and 4 becomes 5.
    if (c.after) {
        EXPECT_EQ(stage.fx.prefs.ReadInt("LevelNumber"), *c.after);
    } else {
        EXPECT_FALSE(stage.fx.prefs.Has("LevelNumber"));
    }
    Animator& playerAnim = *TowerStage::Anim(*stage.player);
    Animator& enemyAnim = *TowerStage::Anim(*stage.enemy);
    if (c.entrant == Entrant::Other) {
        ExpectAt(*stage.player, kPlayerStart);
        ExpectAt(*stage.enemy, enemyWalked);
        EXPECT_FALSE(stage.control->isInMenu);
        EXPECT_TRUE(playerAnim.GetBool("isPush") && enemyAnim.GetBool("isPush"));
        EXPECT_TRUE(playerAnim.GetBool("isWalk"));
        EXPECT_FALSE(stage.walls->ActiveSelf());
        return;
    }
    // Both places are checked whichever robot entered, since one entry resets the two together.
    ExpectAt(*stage.player, kPlayerReturn);
    ExpectAt(*stage.enemy, kEnemyStart);
    EXPECT_TRUE(stage.control->isInMenu);
    for (const Animator* a : {&playerAnim, &enemyAnim}) {
        EXPECT_FALSE(a->GetBool("isPush"));
        EXPECT_FALSE(a->GetBool("isWalk"));
    }
    EXPECT_TRUE(stage.walls->ActiveSelf());
}

// The player cases show that a loss leaves the store alone: a missing level stays missing and a
// stored 4 stays 4.
INSTANTIATE_TEST_SUITE_P(
    Entries, TowerResults,
    ::testing::Values(ResultCase{"EnemyWithNoLevelStored", Entrant::Enemy, std::nullopt, 1},
                      ResultCase{"EnemyOnLevelFive", Entrant::Enemy, 4, 5},
                      // A damaged store at the largest value keeps it rather than wrapping.
                      ResultCase{"EnemyAtTheLargestLevel", Entrant::Enemy, INT_MAX, INT_MAX},
                      ResultCase{"PlayerWithNoLevelStored", Entrant::Player, std::nullopt,
                                 std::nullopt},
                      ResultCase{"PlayerOnLevelFive", Entrant::Player, 4, 4},
                      ResultCase{"AnyOtherTag", Entrant::Other, 4, 4}));

TEST(TowerTrigger, StaysArmedSoEveryLaterEntryDecidesAgain) {
    TowerStage stage;
    ASSERT_TRUE(stage.PushBack(*stage.enemy));
    EXPECT_EQ(stage.fx.prefs.ReadInt("LevelNumber"), 1);
    // The robot was moved out by its transform, so physics needs some frames to register the exit
    // before the next push can count as a new entry.
    stage.fx.Run(0.2);  // the enemy leaves the zone

    ASSERT_TRUE(stage.PushBack(*stage.enemy));
    EXPECT_EQ(stage.fx.prefs.ReadInt("LevelNumber"), 2);
    stage.fx.Run(0.2);

    // The player's return place lies off the zone's lane; the next fight starts on it.
    stage.player->GetTransform().SetPosition(kPlayerStart);
    ASSERT_TRUE(stage.PushBack(*stage.player));
    EXPECT_EQ(stage.fx.prefs.ReadInt("LevelNumber"), 2) << "a failure leaves the level";
    ExpectAt(*stage.player, kPlayerReturn);
}

TEST(TowerTrigger, TheVictoryTextReadsTheLevelAlreadyAdvanced) {
    TowerStage stage;
    ASSERT_TRUE(stage.PushBack(*stage.enemy));
    EXPECT_EQ(stage.caption->GetText(), "Victory");
    // With no level stored, the text runs with "LevelNumber" already 1: it offers item 1.
    EXPECT_FALSE(stage.elements->winObjects[0]->ActiveSelf());
    EXPECT_TRUE(stage.elements->winObjects[1]->ActiveSelf());
    // The offer also reaches the reward manager, as the tag of the item shown.
    EXPECT_EQ(stage.rewards->objectTag, "Spring");
}

TEST(TowerTrigger, AnEndScreenWithoutWinElementsStillEndsTheTowerLevel) {
    // With false the screen stays a bare object, and the stage's caption and elements stay null,
    // so this test must not read them.
    TowerStage stage(/*endScreenHasWinElements=*/false);
    ASSERT_TRUE(stage.PushBack(*stage.enemy));

    EXPECT_TRUE(stage.screen->ActiveSelf());
    EXPECT_EQ(stage.fx.prefs.ReadInt("LevelNumber"), 1);
    ExpectAt(*stage.player, kPlayerReturn);
    EXPECT_TRUE(stage.control->isInMenu);
    EXPECT_TRUE(stage.walls->ActiveSelf());
    // The missing component costs only the text: it is logged as an error naming the zone object,
    // while the level, the places and the walls change as usual.
    EXPECT_TRUE(stage.fx.log.Has(LogLevel::Error,
                                 "TowerTrigger on 'TowerZone': the end screen carries no "
                                 "WinElements; the result has no text"));
}

}  // namespace
}  // namespace rb
