// The fifth level of the shipped game played by the scripted player: a pushing match at the
// tower with no health at stake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fight/AnimationControl.hpp"
#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "game/ScreenSight.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/Expect.hpp"
#include "support/Person.hpp"
#include "support/TempDir.hpp"

namespace rb {
namespace {

constexpr int kTowerLevel = 4;

// The shipped game with the store at the first tower level and the assembly screen showing it.
struct TowerLevel : test::ShippedGame {
    explicit TowerLevel(const RuntimeOptions& options = InMemory()) : ShippedGame(options) {
        game->GetPrefs().WriteInt("LevelNumber", kTowerLevel);
        // The assembly screen prepares the location when it opens; reopen it so that it reads
        // the seeded level, as it does when the player comes back from the fourth level.
        SceneObject& assembly = Object("AssemblyScreen/AssemblyCanvas");
        assembly.SetActive(false);
        assembly.SetActive(true);
    }
    float Fill(const char* bar) { return Object(bar).GetComponent<Image>()->FillAmount(); }
    // How a person plays the tower with one thumb.
    enum class Play {
        Push,       // leans the stick towards the enemy for half a second, taps the push button
        StickOnly,  // holds the stick towards the enemy
        WalkAway,   // holds the stick away from the enemy
        Idle,       // does not touch the screen
    };
    // Called every frame of PlayAsAPerson: what the person sees.
    std::function<void()> look;
    // Plays from the start of the fight until a result or for `seconds`; returns the game
    // seconds it took.
    double PlayAsAPerson(Play play, double seconds = 90);
};

using test::kEnemyPelvis;
using test::kPlayerPelvis;
constexpr const char* kPlayerBar = "PlayerHealth/Frame/Bar";
constexpr const char* kEnemyBar = "EnemyHealth/Frame/Bar";

double TowerLevel::PlayAsAPerson(Play play, double seconds) {
    test::Person person(*game);
    Finger& finger = person.GetFinger();
    const Vec2 stick = test::Person::Where(&Object("JoystickCanv/Joystick"));
    const float width =
        Object("JoystickCanv/Joystick").GetComponent<RectLayout>()->ScreenRect().width;
    const Vec2 button = test::Person::Where(&Object("JoystickCanv/PushBtn"));
    game->GetInput().PointerUp(stick.x, stick.y);  // the scripted player lets go
    const double start = Time();
    person.WaitFor(
        [&] {
            if (look) look();
            if (play != Play::Idle && !finger.Busy()) {
                const float d = Object(kEnemyPelvis).GetTransform().Position().z -
                                Object(kPlayerPelvis).GetTransform().Position().z;
                const float towards = d > 0 ? -0.5f : 0.5f;  // left drives towards +z
                const float lean = play == Play::WalkAway ? -towards : towards;
                if (!finger.Touching()) finger.Press(stick);
                finger.SlideTo({stick.x + lean * width, stick.y});
                finger.Rest(25);
                if (play == Play::Push) {
                    finger.Lift();
                    finger.Rest(3);
                    finger.Tap(button, 3);
                    finger.Rest(3);
                }
            }
            return Bot::See(*game) != Bot::Phase::Fight;
        },
        seconds);
    const double took = Time() - start;
    finger.Lift();
    person.Finish();
    // The end screen comes up with its result as the robot's pelvis enters the zone; give the
    // result a moment all the same.
    Text* result = Object("VictoryScreen/Result").GetComponent<Text>();
    if (Bot::See(*game) != Bot::Phase::Fight)
        person.WaitFor([&] { return !result->GetText().empty(); }, 2);
    return took;
}

TEST(TowerLevel, BothRobotsPushWithoutHealthBars) {
    TowerLevel t;
    ASSERT_TRUE(t.PlayUntil(Bot::Phase::Fight, 5)) << "the bot fits an arm and a leg";
    EXPECT_TRUE(t.Object("JoystickCanv/PushBtn").ActiveInHierarchy());
    EXPECT_FALSE(t.Object("Arena/Walls").ActiveInHierarchy()) << "the walls are taken away";
    EXPECT_FALSE(t.Object("PlayerHealth").ActiveInHierarchy());
    EXPECT_FALSE(t.Object("EnemyHealth").ActiveInHierarchy());
    AnimationControl* control = t.GetScene().Find<AnimationControl>();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->anim.Get(), nullptr);
    ASSERT_NE(control->animEnemy.Get(), nullptr);
    EXPECT_TRUE(control->anim.Get()->GetBool("isPush"));
    EXPECT_TRUE(control->animEnemy.Get()->GetBool("isPush"));

    for (int i = 0; i < 40; ++i) t.Step();
    ASSERT_EQ(t.bot->Current(), Bot::Phase::Fight);
    EXPECT_EQ(t.Fill(kPlayerBar), 1.0f);
    EXPECT_EQ(t.Fill(kEnemyBar), 1.0f);
    EXPECT_EQ(t.game->GetPrefs().ReadInt("LevelNumber"), kTowerLevel);
}

TEST(TowerLevel, TheEnemyShovedIntoTheZoneWinsTheLevel) {
    TowerLevel t;
    ASSERT_TRUE(t.PlayUntil(Bot::Phase::Fight, 5));
    t.PlayAsAPerson(TowerLevel::Play::Push);
    ASSERT_TRUE(t.Object("VictoryScreen").ActiveInHierarchy()) << "the enemy reaches the zone";
    EXPECT_EQ(t.game->GetPrefs().ReadInt("LevelNumber"), kTowerLevel + 1);
    Text* result = t.Object("VictoryScreen/Result").GetComponent<Text>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetText(), "Victory");
    EXPECT_TRUE(t.Object("Arena/Walls").ActiveInHierarchy()) << "the walls return";
    EXPECT_EQ(t.Fill(kPlayerBar), 1.0f);
    EXPECT_EQ(t.Fill(kEnemyBar), 1.0f);
    EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty()) << t.log.Texts(LogLevel::Error).front();
}

TEST(TowerLevel, APlayerInTheZoneLosesAndTheTowerLevelComesBack) {
    TowerLevel t;
    // The zone where the player's robot stands at the start, and a collider tagged "Player" on
    // its pelvis: the player enters the zone as soon as the fight begins.
    t.Object("Arena/TowerZone").GetTransform().SetPosition({0, 3, 9});
    t.Object(kPlayerPelvis).AddComponent<BoxCollider>().SetSize({1.2f, 1.2f, 1.2f});
    ASSERT_TRUE(t.PlayUntil(Bot::Phase::EndScreen, 10));
    Text* result = t.Object("VictoryScreen/Result").GetComponent<Text>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetText(), "Failed");
    EXPECT_EQ(t.game->GetPrefs().ReadInt("LevelNumber"), kTowerLevel);
    t.Object("Arena/TowerZone").GetTransform().SetPosition({0, 3, 18});
    ASSERT_TRUE(t.PlayUntil(Bot::Phase::Assembly, 10)) << "next leads back to the assembly";
    ASSERT_TRUE(t.PlayUntil(Bot::Phase::Fight, 10));
    EXPECT_TRUE(t.Object("JoystickCanv/PushBtn").ActiveInHierarchy()) << "the tower level again";
    EXPECT_FALSE(t.Object("Arena/Walls").ActiveInHierarchy());
}

// Far below the tower a second zone catches a robot that falls off the world, so a tower level
// cannot go on for ever with both robots falling; the one that falls loses. Here the zone is
// brought up round the enemy's start.
TEST(TowerLevel, ARobotFallingOffTheWorldLosesTheTowerLevel) {
    TowerLevel t;
    SceneObject& fall = t.Object("Arena/Locations/Tower/FallZone");
    ASSERT_TRUE(fall.ActiveInHierarchy()) << "the tower location shows its fall zone";
    const Vec3 enemy = t.Object(kEnemyPelvis).GetTransform().Position();
    fall.GetTransform().SetPosition(enemy);
    fall.GetComponent<BoxCollider>()->SetSize({1.5f, 3, 1.5f});
    ASSERT_TRUE(t.PlayUntil(Bot::Phase::EndScreen, 10));
    Text* result = t.Object("VictoryScreen/Result").GetComponent<Text>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetText(), "Victory");
    EXPECT_EQ(t.game->GetPrefs().ReadInt("LevelNumber"), kTowerLevel + 1);
    EXPECT_TRUE(t.log.Texts(LogLevel::Error).empty()) << t.log.Texts(LogLevel::Error).front();
}

// A tower result stays on the end screen while the player looks at it: after the robots are put
// back (the player at its fixed return place below the tower's ground) neither falls into a zone
// and turns the result round. The zone is brought to the robot that is to lose.
TEST(TowerLevel, AResultStaysOnTheEndScreenForTwentySeconds) {
    struct Case {
        const char* loser;
        const char* result;
        int level;
    };
    for (const Case& c : {Case{kEnemyPelvis, "Victory", kTowerLevel + 1},
                          Case{kPlayerPelvis, "Failed", kTowerLevel}}) {
        SCOPED_TRACE(c.result);
        TowerLevel t;
        ASSERT_TRUE(t.PlayUntil(Bot::Phase::Fight, 5));
        SceneObject& zone = t.Object("Arena/TowerZone");
        zone.GetTransform().SetPosition(t.Object(c.loser).GetTransform().Position());
        ASSERT_TRUE(t.PlayUntil(Bot::Phase::EndScreen, 10));
        zone.GetTransform().SetPosition({0, 3, 18});
        Text* result = t.Object("VictoryScreen/Result").GetComponent<Text>();
        ASSERT_NE(result, nullptr);
        // Nobody touches the screen: the game runs on under the end screen.
        t.game->GetInput().PointerUp(0, 0);
        for (int i = 0; i < 1000; ++i) t.game->Frame(Clock::kFixedStep);
        EXPECT_EQ(result->GetText(), c.result);
        EXPECT_EQ(t.game->GetPrefs().ReadInt("LevelNumber"), c.level);
        EXPECT_NEAR(t.Object(kPlayerPelvis).GetTransform().Position().y, -5, 0.5)
            << "the player stands at its return place";
    }
}

// A person at the tower with one thumb. Leaning the stick towards the enemy and tapping the push
// button between leans drives the enemy into the zone behind it: a match of 10 to 40 s. Holding
// the stick towards the enemy alone wins nothing in that time: the enemy leans back as hard.
// Walking away from the enemy takes the player into the zone behind the player. A newcomer who
// does not touch the screen is given several seconds before the enemy pushes it off.
TEST(TowerLevel, APersonWinsByPushingAndLosesByWalkingAway) {
    struct Case {
        TowerLevel::Play play;
        const char* name;
        const char* result;  // "" for none by then
        double minSeconds, maxSeconds;
    };
    for (const Case& c : {Case{TowerLevel::Play::Push, "push", "Victory", 10, 40},
                          Case{TowerLevel::Play::StickOnly, "stick only", "", 0, 40},
                          Case{TowerLevel::Play::WalkAway, "walk away", "Failed", 0, 10},
                          Case{TowerLevel::Play::Idle, "idle", "Failed", 6, 10}}) {
        SCOPED_TRACE(c.name);
        TowerLevel t;
        ASSERT_TRUE(t.PlayUntil(Bot::Phase::Fight, 5));
        const double took = t.PlayAsAPerson(c.play, c.maxSeconds);
        EXPECT_EQ(t.Object("VictoryScreen/Result").GetComponent<Text>()->GetText(), c.result)
            << "after " << took << " s";
        EXPECT_GE(took, c.minSeconds);
        std::printf("%s: \"%s\" after %.1f s\n", c.name, c.result, took);
    }
}

// What a person sees while pushing: both robots, big enough to read, and the zone they push the
// enemy towards stay on the screen the whole push long, and the caption saying what to do is up
// until the first shove.
TEST(TowerLevel, BothRobotsAndTheZoneToPushTowardsStayInViewThroughThePush) {
    TowerLevel t;
    t.GetScene().System<Input>().SetScreenSize(390, 844);
    ASSERT_TRUE(t.PlayUntil(Bot::Phase::Fight, 5));
    SceneObject& hint = t.Object("JoystickCanv/PushBtn/Hint");
    EXPECT_TRUE(test::Person::Where(&hint).y < 844) << "the hint is up as the level starts";
    const char* watched[] = {kPlayerPelvis, "PlayerRobot/Body/Balance/Pelvis/Spine/Head",
                             kEnemyPelvis, "EnemyRobot/Body/Balance/Pelvis/Spine/Head"};
    // The four corners of the zone the enemy is pushed into, where they lie on the ground.
    SceneObject& zone = t.Object("Arena/Locations/Tower/ZoneMark.Back");
    const Vec3 half = zone.GetComponent<MeshRenderer>()->size * 0.5f;
    const std::string corners[] = {"near -x", "near +x", "far -x", "far +x"};
    int looked = 0;
    float smallest = 1e9f;  // the player robot's pelvis-to-head height on the screen, pixels
    bool hintDuringPush = false;
    std::string outside, covered;
    t.look = [&] {
        const Camera* camera = Camera::Main(t.GetScene());
        if (!camera || t.Object("VictoryScreen").ActiveInHierarchy()) return;
        ++looked;
        if (looked > 250) hintDuringPush = hintDuringPush || hint.ActiveInHierarchy();
        const auto at = [&](const char* path) {
            return camera->ProjectToScreen(t.Object(path).GetTransform().Position(), {390, 844});
        };
        smallest = std::min(smallest, (at(watched[0]) - at(watched[1])).Length());
        std::vector<std::pair<std::string, Vec3>> seen;
        for (const char* path : watched) seen.emplace_back(path, at(path));
        for (int k = 0; k < 4; ++k) {
            const Vec3 corner = zone.GetTransform().TransformPoint(
                {k & 1 ? half.x : -half.x, half.y, k & 2 ? -half.z : half.z});
            seen.emplace_back("the zone's " + corners[k] + " corner",
                              camera->ProjectToScreen(corner, {390, 844}));
        }
        const UiRect hintRect = hint.GetComponent<RectLayout>()->ScreenRect();
        for (const auto& [what, p] : seen) {
            if (outside.empty() && !(p.z > 0 && p.x > 8 && p.x < 382 && p.y > 8 && p.y < 836))
                outside = what + " at " + std::to_string(p.x) + ", " + std::to_string(p.y) +
                          " after " + std::to_string(looked) + " frames";
            if (covered.empty() && hint.ActiveInHierarchy() && p.x >= hintRect.x &&
                p.x <= hintRect.x + hintRect.width && p.y >= hintRect.y &&
                p.y <= hintRect.y + hintRect.height)
                covered = what + " after " + std::to_string(looked) + " frames";
        }
    };
    t.PlayAsAPerson(TowerLevel::Play::Push, 40);
    ASSERT_EQ(t.Object("VictoryScreen/Result").GetComponent<Text>()->GetText(), "Victory");
    EXPECT_GT(looked, 500);
    EXPECT_EQ(outside, "") << "left the screen";
    EXPECT_EQ(covered, "") << "under the hint";
    // Big enough to read: the robot from its feet to its head about 150 px tall even while it
    // walks in, far from the zone (the side view that fits the zone into the screen's width
    // shrinks it to a fifth of that).
    EXPECT_GT(smallest, 45) << "pixels from the player's pelvis to its head";
    EXPECT_FALSE(hintDuringPush) << "the hint goes once the player shoves";
}

// The caption saying how to push stays up for a player who has never shoved, however long they
// look; once they have, a later tower level (here the game started again on the same store)
// shows it only briefly, as a reminder.
TEST(TowerLevel, ThePushHintStaysUntilTheFirstShoveAndLaterOnlyReminds) {
    test::TempDir dir;
    RuntimeOptions options = test::ShippedGame::InMemory();
    options.memoryStore = false;
    options.store = dir / "prefs.db";
    const char* kHint = "JoystickCanv/PushBtn/Hint";
    auto shown = [](SceneObject& o) { return sight::RectOf(&o).has_value(); };
    {
        TowerLevel t(options);
        ASSERT_TRUE(t.PlayUntil(Bot::Phase::Fight, 5));
        test::Person person(*t.game);
        const Vec2 stick = test::Person::Where(&t.Object("JoystickCanv/Joystick"));
        t.game->GetInput().PointerUp(stick.x, stick.y);  // the scripted player lets go
        SceneObject& hint = t.Object(kHint);
        person.Wait(4);
        EXPECT_TRUE(shown(hint)) << "a newcomer who has not pushed yet still sees how to";
        bool gone = false;
        t.look = [&] { gone = gone || !hint.ActiveInHierarchy(); };
        t.PlayAsAPerson(TowerLevel::Play::Push, 4);
        EXPECT_TRUE(gone) << "the hint goes with the first shove";
    }
    TowerLevel t(options);
    ASSERT_TRUE(t.PlayUntil(Bot::Phase::Fight, 5));
    SceneObject& hint = t.Object(kHint);
    test::Person person(*t.game);
    const Vec2 stick = test::Person::Where(&t.Object("JoystickCanv/Joystick"));
    t.game->GetInput().PointerUp(stick.x, stick.y);
    EXPECT_TRUE(shown(hint)) << "the reminder comes up with the level";
    person.Wait(1);
    EXPECT_TRUE(shown(hint)) << "long enough to read";
    person.Wait(3);
    EXPECT_FALSE(shown(hint)) << "and goes by itself, with nobody touching the screen";
}

// On an ordinary level the walls keep both robots out of the tower's zones: a robot pressed
// against either wall decides nothing.
TEST(TowerLevel, ARobotAgainstAWallOfAnOrdinaryLevelDecidesNothing) {
    for (float z : {-5.45f, 11.45f}) {
        SCOPED_TRACE(z);
        test::ShippedGame g;
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 10));
        g.game->GetInput().PointerUp(0, 0);
        SceneObject& enemy = g.Object(kEnemyPelvis);
        for (int i = 0; i < 50; ++i) {
            Vec3 p = enemy.GetTransform().Position();
            enemy.GetTransform().SetPosition({p.x, p.y, z});
            g.game->Frame(Clock::kFixedStep);
        }
        EXPECT_FALSE(g.Object("VictoryScreen").ActiveInHierarchy());
        EXPECT_FALSE(g.GetPrefs().Has("LevelNumber"));
    }
}

// One push decides one result: on each robot exactly one collider carries the robot's tag.
TEST(TowerLevel, EachRobotHasExactlyOneColliderTaggedForTheZone) {
    TowerLevel t;
    for (const char* tag : {"Player", "Enemy"}) {
        int colliders = 0;
        for (Collider* c : t.GetScene().FindAllIncludingInactive<Collider>())
            if (c->Owner().CompareTag(tag)) ++colliders;
        EXPECT_EQ(colliders, 1) << tag;
    }
}

}  // namespace
}  // namespace rb
