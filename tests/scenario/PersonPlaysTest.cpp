// A person's first twelve levels on a fresh store, through the shipped scene and only with a
// finger on the screen: the tutorial's drag of a card onto the robot on level 1, taps later, the
// get button with its test ad closed by the ad's own close button, next, no thanks, the first
// tower level lost by walking away from the enemy and then every tower level won by leaning and
// pushing, a level fought with a weak loadout; then the game is started again on the same
// store. What is checked is what the person sees on screen. The run is long, so one test plays
// it once and checks it as it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "fight/AnimationControl.hpp"
#include "fight/RobotsDeath.hpp"
#include "game/ScenePaths.hpp"
#include "game/ScreenSight.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/Person.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

using test::Person;
using test::ShippedGame;

using namespace scene_paths;
const char* const kArmSlot = kArmSlots[0];
const char* const kLegSlot = kLegSlots[1];
// Pixels of sky the robot keeps from every edge of the screen on the assembly screen.
constexpr float kMargin = 24;

bool Shown(Scene& scene, const std::string& path) {
    SceneObject* o = scene.FindObject(path);
    return o && o->ActiveInHierarchy();
}

// Where the player's robot is drawn on screen: the bounds of every visible part of it.
UiRect RobotOnScreen(Scene& scene) {
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (MeshRenderer* r : scene.FindAll<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled() || r->Owner().Path().rfind("PlayerRobot/Body/", 0) != 0)
            continue;
        const std::optional<UiRect> b = sight::ProjectedBounds(scene, r->Owner());
        if (!b) return {-1e9f, -1e9f, 0, 0};  // a part behind the camera
        x0 = std::min(x0, b->Left());
        y0 = std::min(y0, b->Top());
        x1 = std::max(x1, b->Right());
        y1 = std::max(y1, b->Bottom());
    }
    if (x0 > x1) return {-1e9f, -1e9f, 0, 0};  // nothing of it is drawn
    return {x0, y0, x1 - x0, y1 - y0};
}

// The whole robot stands inside the view, with sky around it.
void ExpectRobotInView(Scene& scene, const char* when) {
    const Vec2 screen = scene.System<Input>().ScreenSize();
    const UiRect robot = RobotOnScreen(scene);
    const UiRect inner{kMargin, kMargin, screen.x - 2 * kMargin, screen.y - 2 * kMargin};
    EXPECT_TRUE(robot.Within(inner)) << when << ": the robot is drawn at " << robot.x << ","
                                     << robot.y << " " << robot.width << "x" << robot.height;
    EXPECT_GT(robot.height, screen.y * 0.2f) << when << ": the robot is big enough to see";
}

// The unlocked cards of a row, by tag.
std::vector<std::string> Pressable(Scene& scene, const char* row) {
    std::vector<std::string> tags;
    for (SceneObject* card : scene.FindObject(row)->GetTransform().Children())
        if (sight::Pressable(scene, card)) tags.push_back(card->Tag());
    return tags;
}

SceneObject* Card(Scene& scene, const char* row, const std::string& tag) {
    for (SceneObject* card : scene.FindObject(row)->GetTransform().Children())
        if (card->Tag() == tag) return card;
    return nullptr;
}

// The first of the wanted kinds that the row offers.
std::string Choose(Scene& scene, const char* row, const std::vector<std::string>& wanted) {
    const std::vector<std::string> offered = Pressable(scene, row);
    for (const std::string& tag : wanted)
        if (std::find(offered.begin(), offered.end(), tag) != offered.end()) return tag;
    return offered.empty() ? std::string() : offered.front();
}

// The kind a slot shows, or "" while it shows its placeholder.
std::string Fitted(Scene& scene, const char* slot) {
    for (SceneObject* variant : scene.FindObject(slot)->GetTransform().Children())
        if (variant->ActiveSelf()) return variant->Tag();
    return "";
}

// One level as the person saw it.
struct PlayedLevel {
    int number = 0;  // as the level panel counts: 1 for the first
    std::string arm, leg;
    bool tower = false;
    bool walkAway = false;  // on the tower: the person walks away from the enemy
    double fightSeconds = 0;
    std::string result;
    std::string path;  // how the person left the end screen: "get", "no thanks" or "next"
};

class PersonPlays : public ::testing::Test {
  protected:
    RuntimeOptions Options() {
        RuntimeOptions o = ShippedGame::InMemory();
        o.memoryStore = false;
        o.store = dir / "prefs.db";
        return o;
    }

    void Launch() {
        person.reset();
        game.reset();
        game = std::make_unique<ShippedGame>(Options());
        person = std::make_unique<Person>(*game->game);
    }

    Scene& GetScene() { return game->GetScene(); }

    // The assembly screen: the robot on display, one arm card and one leg card fitted.
    void Assemble(PlayedLevel& l, bool drag) {
        Scene& scene = GetScene();
        ASSERT_TRUE(person->WaitFor([&] { return Shown(scene, kArmRow); }, 5));
        person->Wait(0.5);
        ExpectRobotInView(scene, "assembly screen");
        l.arm =
            Choose(scene, kArmRow, l.arm.empty() ? std::vector<std::string>{} : std::vector{l.arm});
        ASSERT_FALSE(l.arm.empty()) << "an arm card can be pressed";
        SceneObject* armCard = Card(scene, kArmRow, l.arm);
        if (drag) {
            // The tutorial's hand shows what to do: the card goes onto the robot.
            EXPECT_TRUE(Shown(scene, kTutorial)) << "the tutorial shows on a fresh store";
            const std::vector<Vec2> over = sight::PointsOver(scene, *scene.FindObject(kArmSlot));
            ASSERT_FALSE(over.empty()) << "the arm slot is in view";
            person->Drag(Person::Where(armCard), over.front());
            EXPECT_FALSE(Shown(scene, kTutorial)) << "the tutorial is gone once a part is fitted";
        } else {
            person->Tap(armCard);
        }
        EXPECT_EQ(Fitted(scene, kArmSlot), l.arm) << "the robot wears the arm";
        ASSERT_TRUE(person->WaitFor([&] { return Shown(scene, kLegRow); }, 2))
            << "the leg cards come after the arm";
        l.leg =
            Choose(scene, kLegRow, l.leg.empty() ? std::vector<std::string>{} : std::vector{l.leg});
        ASSERT_FALSE(l.leg.empty()) << "a leg card can be pressed";
        SceneObject* legCard = Card(scene, kLegRow, l.leg);
        if (drag) {
            const std::vector<Vec2> over = sight::PointsOver(scene, *scene.FindObject(kLegSlot));
            ASSERT_FALSE(over.empty()) << "the leg slot is in view";
            person->Drag(Person::Where(legCard), over.front());
        } else {
            person->Tap(legCard);
        }
    }

    // The fight: the stick held over towards the enemy until an end screen comes up.
    void Fight(PlayedLevel& l) {
        Scene& scene = GetScene();
        ASSERT_TRUE(person->WaitFor([&] { return Shown(scene, kStick); }, 3))
            << "the fight begins once the robot is complete";
        l.tower = Shown(scene, kPushButton);
        l.walkAway = l.tower && !walkedAway;
        walkedAway = walkedAway || l.walkAway;
        // Both robots wear every piece of their equipment.
        for (const char* piece : test::kBreakablePieces)
            EXPECT_TRUE(Shown(scene, piece)) << piece << " is worn at the fight's start";
        RobotsDeath* referee = scene.Find<RobotsDeath>();
        std::size_t broken = 0;
        const double start = person->Time();
        const UiRect stick = *sight::RectOf(scene.FindObject(kStick));
        SceneObject* me = scene.FindObject(kPlayerPelvis);
        SceneObject* foe = scene.FindObject(kEnemyPelvis);
        Finger& finger = person->GetFinger();
        const Vec2 button = l.tower ? Person::Where(scene.FindObject(kPushButton)) : Vec2{};
        Animator& enemyMoves = *scene.Find<AnimationControl>()->animEnemy.Get();
        const Animator& playerMoves = *scene.Find<AnimationControl>()->anim.Get();
        int leaning = 0;
        const bool ended = person->WaitFor(
            [&] {
                // The person keeps the stick leaning towards the enemy: fully while it is far,
                // a little in close combat, as the punches land, and lets go for half a second
                // every few seconds. On the tower one thumb leans fully for half a second, then
                // taps the push button, and again; or, the first time, it holds the stick away
                // from the enemy.
                const float d = foe->GetTransform().Position().z - me->GetTransform().Position().z;
                const float lean = l.tower || std::fabs(d) > 1.3f ? 0.5f : 0.2f;
                const Vec2 towards{stick.Center().x + (d > 0 ? -lean : lean) * stick.width,
                                   stick.Center().y};
                if (!finger.Busy()) {
                    if (l.walkAway) {
                        if (!finger.Touching()) finger.Press(stick.Center());
                        finger.SlideTo({2 * stick.Center().x - towards.x, towards.y});
                    } else if (l.tower) {
                        finger.Press(stick.Center());
                        finger.SlideTo(towards);
                        finger.Rest(24);
                        finger.Lift();
                        finger.Rest(3);
                        finger.Tap(button, 3);
                        finger.Rest(3);
                    } else if (++leaning % 150 == 0) {
                        finger.Lift();
                        finger.Rest(25);
                    } else {
                        if (!finger.Touching()) finger.Press(stick.Center());
                        finger.SlideTo(towards);
                    }
                }
                // The robots stay apart: the deepest overlap of a solid part of one in a solid
                // part of the other, this step.
                overlaps.push_back(test::RobotOverlap(scene));
                // The enemy punches only in close combat, while the fight is on (from a
                // knock-out to the end screen a limp loser may lie out of reach).
                const bool decided = playerMoves.GetBool("isWin") || enemyMoves.GetBool("isWin");
                if (!l.tower && !decided && !enemyMoves.GetBool("isFight") &&
                    !enemyMoves.GetBool("isWalk") &&
                    enemyMoves.CurrentState().rfind("fight", 0) == 0)
                    ++farPunches;
                if (referee) broken = std::max(broken, referee->partDeactivate.size());
                return Shown(scene, kNext) || Shown(scene, kGet);
            },
            150);
        finger.Lift();
        person->Finish();
        ASSERT_TRUE(ended) << "the level ends";
        l.fightSeconds = person->Time() - start;
        l.result = scene.FindObject(kResult)->GetComponent<Text>()->GetText();
        EXPECT_TRUE(l.result == "Victory" || l.result == "Failed") << l.result;
        // A won ordinary fight broke pieces off the enemy.
        if (!l.tower && l.result == "Victory") {
            EXPECT_GT(broken, 0u) << "a won fight broke nothing";
        }
        if (l.walkAway) {
            EXPECT_EQ(l.result, "Failed") << "walking away from the enemy loses the tower";
            EXPECT_LE(l.fightSeconds, 10);
        } else if (l.tower) {
            EXPECT_EQ(l.result, "Victory") << "leaning and pushing wins the tower";
            EXPECT_GE(l.fightSeconds, 10) << "a push match, not a walk-over";
            EXPECT_LE(l.fightSeconds, 40);
        }
        if (l.tower) {
            // The result on the end screen stays while the person looks at it.
            person->Wait(20);
            EXPECT_EQ(scene.FindObject(kResult)->GetComponent<Text>()->GetText(), l.result)
                << "20 s later";
        }
    }

    // The end screen: the offered item taken for a test ad the first time, declined the
    // second time, else next.
    void Leave(PlayedLevel& l) {
        Scene& scene = GetScene();
        person->Wait(1.0);
        // After a failure only "Next" is offered.
        if (l.result == "Failed") {
            for (SceneObject* o : scene.AllObjects()) {
                if (o->Name() != "NoThanks") continue;
                EXPECT_FALSE(o->ActiveInHierarchy()) << "no thanks offered on a failure";
            }
            EXPECT_FALSE(Shown(scene, kGet)) << "an item offered on a failure";
        }
        if (Shown(scene, kGet)) {
            ++offers;
            if (offers <= 2) {
                l.path = "get";
                ASSERT_TRUE(person->WaitFor(
                    [&] { return sight::Pressable(scene, scene.FindObject(kGet)); }, 20))
                    << "the get button wakes up once an ad is ready";
                person->Tap(scene.FindObject(kGet));
                ASSERT_TRUE(sight::CoverUp(game->game->GetInput())) << "the test ad is up";
                EXPECT_FALSE(Shown(scene, kArmRow)) << "the ad covers the game";
                person->Wait(1.0);
                person->CloseAd();
                EXPECT_FALSE(sight::CoverUp(game->game->GetInput())) << "the ad closed";
            } else {
                l.path = "no thanks";
                ASSERT_TRUE(person->WaitFor(
                    [&] { return sight::Pressable(scene, scene.FindObject(kNoThanks)); }, 5));
                person->Tap(scene.FindObject(kNoThanks));
                // The interstitial that may follow is closed with its own button.
                if (sight::CoverUp(game->game->GetInput())) person->CloseAd();
            }
        } else {
            l.path = "next";
            ASSERT_TRUE(person->WaitFor(
                [&] { return sight::Pressable(scene, scene.FindObject(kNext)); }, 5));
            person->Tap(scene.FindObject(kNext));
        }
        ASSERT_TRUE(person->WaitFor([&] { return Shown(scene, kArmRow); }, 3))
            << "back on the assembly screen";
    }

    test::TempDir dir;
    std::unique_ptr<ShippedGame> game;
    std::unique_ptr<Person> person;
    int offers = 0;
    bool walkedAway = false;
    std::vector<float> overlaps;
    int farPunches = 0;
};

TEST_F(PersonPlays, TheFirstTwelveLevelsOnAFreshStoreThenAgainAfterARelaunch) {
    Launch();
    std::vector<PlayedLevel> levels;
    for (int i = 0; i < 12; ++i) {
        PlayedLevel& l = levels.emplace_back();
        l.number = i + 1;
        SCOPED_TRACE("level played " + std::to_string(l.number));
        // The third level is fought with the hammer on springs, a weak pair against the first
        // enemies; the others with whatever the person likes best among the cards.
        if (i == 2) {
            l.arm = "Hammer";
            l.leg = "Spring";
        }
        Assemble(l, i == 0);
        if (HasFatalFailure()) return;
        Fight(l);
        if (HasFatalFailure()) return;
        Leave(l);
        if (HasFatalFailure()) return;
    }
    std::string table;
    for (const PlayedLevel& l : levels)
        table += std::to_string(l.number) + " " + l.arm + "+" + l.leg +
                 (l.walkAway ? " tower walked away "
                  : l.tower  ? " tower "
                             : " ") +
                 l.result + " " + std::to_string(static_cast<int>(l.fightSeconds)) + "s " + l.path +
                 "\n";
    SCOPED_TRACE(table);
    auto count = [&](auto pred) { return std::count_if(levels.begin(), levels.end(), pred); };
    EXPECT_GE(count([](const PlayedLevel& l) { return l.result == "Failed"; }), 1)
        << "a level lost";
    EXPECT_GE(count([](const PlayedLevel& l) { return l.tower && l.result == "Victory"; }), 1)
        << "a tower level won by pushing";
    for (const char* path : {"get", "no thanks", "next"})
        EXPECT_GE(count([&](const PlayedLevel& l) { return l.path == path; }), 1) << path;
    EXPECT_EQ(farPunches, 0) << "physics steps in which the enemy punched out of reach";
    ASSERT_FALSE(overlaps.empty());
    std::sort(overlaps.begin(), overlaps.end());
    std::printf("fight steps %zu, overlap p99 %.3f\n%s", overlaps.size(),
                static_cast<double>(overlaps[overlaps.size() * 99 / 100]), table.c_str());
    EXPECT_LE(overlaps[overlaps.size() * 99 / 100], 0.05f)
        << "99 % of fight steps: no solid part sinks deeper than 0.05 into the other robot";
    const int wins =
        static_cast<int>(count([](const PlayedLevel& l) { return l.result == "Victory"; }));
    EXPECT_EQ(game->GetPrefs().ReadInt("LevelNumber"), wins);

    // Started again on the same store: the robot stands on display at once.
    Launch();
    ASSERT_TRUE(person->WaitFor([&] { return Shown(GetScene(), kArmRow); }, 5));
    person->Wait(0.5);
    ExpectRobotInView(GetScene(), "after a relaunch");
    EXPECT_EQ(game->GetPrefs().ReadInt("LevelNumber"), wins);
}

}  // namespace
}  // namespace rb
