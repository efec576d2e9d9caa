// The shipped scene played headless by the scripted player, as a person meets the game.
#include <gtest/gtest.h>

#include <memory>

#include "ads/Rewarded.hpp"
#include "assembly/PartsFlick.hpp"
#include "assembly/RobotPartInfo.hpp"
#include "fight/HealthPanels.hpp"
#include "fight/LocationChange.hpp"
#include "fight/RobotsDeath.hpp"
#include "flow/StartLevel.hpp"
#include "flow/WinElements.hpp"
#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "scenario/ShippedGame.hpp"

namespace rb {
namespace {

using test::ShippedGame;

TEST(ShippedGame, LoadsAndIdlesOnTheAssemblyScreenWithoutErrors) {
    ShippedGame g;
    // Frames are run on the game directly, not through g.Step(), so the scripted player taps
    // nothing and the game stays idle.
    for (int i = 0; i < 100; ++i) g.game->Frame(Clock::kFixedStep);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty()) << g.log.Texts(LogLevel::Error).front();
    SceneObject* screen = g.GetScene().FindObject("VictoryScreen");
    ASSERT_NE(screen, nullptr);
    WinElements* win = screen->GetComponent<WinElements>();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->started_) << "the end screen must have started before any death";
}

TEST(ShippedGame, TheScreenInstancesAreWiredToTheFlow) {
    ShippedGame g;
    Scene& scene = g.GetScene();
    // Records a failure but still returns the null pointer, so one run reports every missing path.
    // ASSERT_NE could not be used here, as it returns from its function without a value.
    auto at = [&](const char* path) {
        SceneObject* o = scene.FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    };
    SceneObject* assembly = at("AssemblyScreen/AssemblyCanvas");
    SceneObject* background = at("AssemblyScreen/BackgroundCanvas");
    SceneObject* punch = at("PunchPanel");
    const StartLevel* start = scene.Find<StartLevel>();
    const Rewarded* rewarded = scene.Find<Rewarded>();
    // The lookup above does not stop the test, so a missing assembly screen has to be guarded
    // here; the assertion below then ends the test before any of these pointers is used.
    const PartsFlick* flick = assembly ? assembly->GetComponent<PartsFlick>() : nullptr;
    const LocationChange* places = assembly ? assembly->GetComponent<LocationChange>() : nullptr;
    ASSERT_TRUE(start && rewarded && flick && places);
    struct Case {
        const char* what;
        const SceneObject* got;
        SceneObject* want;
    };
    // Each row compares object identity, so a field wired to another object of the same name still
    // fails. If both sides are null the row passes, but the missing path has already been reported
    // by the lookup. An empty lines list counts as null instead of being indexed.
    const Case cases[] = {
        {"StartLevel.customizebleCanvas", start->customizebleCanvas.Get(), assembly},
        {"StartLevel.BackgroundCanv", start->BackgroundCanv.Get(), background},
        {"StartLevel.joystickCanv", start->joystickCanv.Get(), at("JoystickCanv")},
        {"Rewarded.CustomizebleCanvas", rewarded->CustomizebleCanvas.Get(), assembly},
        {"Rewarded.backgrCanvas", rewarded->backgrCanvas.Get(), background},
        {"Rewarded.punchPanel", rewarded->punchPanel.Get(), punch},
        {"Rewarded.punchGetPanel", rewarded->punchGetPanel.Get(), at("PunchPanel/OfferPanel")},
        {"PartsFlick.lines[0]", flick->lines.empty() ? nullptr : flick->lines[0].Get(),
         at("AssemblyScreen/AssemblyCanvas/CardLine")},
        {"PartsFlick.punchPanel", flick->punchPanel.Get(), punch},
        {"LocationChange.pushBtn", places->pushBtn.Get(), at("JoystickCanv/PushBtn")},
    };
    // EXPECT rather than ASSERT, so all miswired fields are listed in one run.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // The order of the panels matters: panel 0 must watch the player's pelvis and panel 1 the
    // enemy's.
    ASSERT_EQ(places->healthPanels.size(), 2u);
    const char* robots[] = {"PlayerRobot/Body/Balance/Pelvis", "EnemyRobot/Body/Balance/Pelvis"};
    for (int i = 0; i < 2; ++i) {
        SceneObject* panel = places->healthPanels[i].Get();
        ASSERT_NE(panel, nullptr);
        const HealthPanels* health = panel->GetComponent<HealthPanels>();
        ASSERT_NE(health, nullptr) << panel->Path();
        EXPECT_EQ(health->obj.Get(), at(robots[i])) << panel->Path();
    }

    // The punches button opens the punch screen over the assembly screen; its close button
    // hides it again.
    Button* open = at("AssemblyScreen/AssemblyCanvas/PunchesBtn")->GetComponent<Button>();
    ASSERT_NE(open, nullptr);
    // The panel has to start hidden, or the click below would prove nothing.
    ASSERT_FALSE(punch->ActiveSelf());
    // Click() is called on the button itself, without going through touch input, so this checks
    // what the button is wired to, not whether a finger can reach it.
    open->Click();
    EXPECT_TRUE(punch->ActiveSelf());
    at("PunchPanel/CloseBtn")->GetComponent<Button>()->Click();
    EXPECT_FALSE(punch->ActiveSelf());
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty());
}

TEST(ShippedGame, AFightEndsInADeathAndTheEndScreenComesTwoSecondsLater) {
    ShippedGame g;
    // The limit is in game time, not real time, so a slow machine does not change the outcome.
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 10)) << "the bot fits an arm and a leg";
    RobotsDeath* referee = g.GetScene().Find<RobotsDeath>();
    ASSERT_NE(referee, nullptr);
    SceneObject* screen = g.GetScene().FindObject("VictoryScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->ActiveSelf()) << "the play start hides the end screen";

    // -1 means not seen yet. It lies below any game time, so the assertions after the loop can
    // tell a moment that never came from one at time 0.
    double deathAt = -1, screenAt = -1;
    int oldLevelSeen = -1;
    // The level is read inside the event, as the game's own listeners would read it: 0 during the
    // first victory, though the store holds 1 by the end of the test. The store must therefore not
    // advance before this listener has run.
    referee->OnEnemyDie.Subscribe(
        [&] { oldLevelSeen = g.game->GetPrefs().ReadInt("LevelNumber"); });
    const double end = g.GetScene().GetClock().Time() + 120;
    // Ends as soon as the screen shows, or after 120 seconds of game time.
    while (g.GetScene().GetClock().Time() < end && screenAt < 0) {
        g.Step();
        // Both moments are read from the same clock just after a step. The first is kept only
        // once, so later steps do not move it, and the screen counts only after a death has been
        // noted.
        if (deathAt < 0 && !referee->isEnemyAlive) deathAt = g.GetScene().GetClock().Time();
        if (deathAt >= 0 && screen->ActiveSelf()) screenAt = g.GetScene().GetClock().Time();
    }
    ASSERT_GE(deathAt, 0) << "a robot dies";
    ASSERT_GE(screenAt, 0) << "the end screen appears";
    EXPECT_NEAR(screenAt - deathAt, 2.0, 0.05);
    // With a fresh store the scripted player wins its first fight.
    EXPECT_EQ(oldLevelSeen, 0) << "the victory's listeners read the level just won";
    EXPECT_EQ(g.game->GetPrefs().ReadInt("LevelNumber"), 1);
    Text* caption = screen->FindChild("Result")->GetComponent<Text>();
    EXPECT_EQ(caption->GetText(), "Victory");
    EXPECT_TRUE(referee->partDeactivate.empty()) << "loose pieces vanish with the end screen";
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty());
}

// Plays three fights in one game and compares the object and body counts at the last end screen
// with those at the first, so that leftovers from a fight would show as growth.
TEST(ShippedGame, ThreeLevelsInARowStripTheRobotAndDoNotAccumulateBodies) {
    ShippedGame g;
    std::size_t objects = 0, bodies = 0;
    int wins = 0;
    // Wins are counted through the event because the scripted player may lose a fight; the stored
    // level is later compared with this count, not with three.
    g.GetScene().Find<RobotsDeath>()->OnEnemyDie.Subscribe([&] { ++wins; });
    for (int level = 0; level < 3; ++level) {
        // At level 0 this is the opening screen; at later levels the player must first find its
        // way out of the previous end screen.
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Assembly, 60)) << "level " << level;
        // Fitted parts are stripped when the assembly screen opens again.
        // The bot's first tap on the screen fits an arm at once, so the leg slots show the strip.
        std::vector<RobotPartInfo*> slots = g.GetScene().FindAllIncludingInactive<RobotPartInfo>();
        // Inactive slots are searched too, and the fixed count makes sure the strip check below
        // has slots to look at.
        ASSERT_EQ(slots.size(), 4u);
        for (RobotPartInfo* slot : slots) {
            // rfind from position 0 tests for a prefix, so slots whose names do not begin with
            // LegSlot are skipped.
            if (slot->Owner().Name().rfind("LegSlot", 0) != 0) continue;
            for (SceneObject* variant : slot->GetTransform().Children()) {
                EXPECT_FALSE(variant->ActiveSelf())
                    << "level " << level << ": " << variant->Path() << " still fitted";
            }
        }
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 20)) << "level " << level;
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 120)) << "level " << level;
        // The baseline is taken at the first end screen, the same phase in which the loop
        // finishes, so like is compared with like.
        if (level == 0) {
            objects = g.GetScene().ObjectCount();
            bodies = g.GetScene().System<PhysicsWorld>().BodyCount();
        }
    }
    // Without a win the next check could pass as 0 equal to 0.
    EXPECT_GE(wins, 1);
    EXPECT_EQ(g.game->GetPrefs().ReadInt("LevelNumber"), wins) << "each victory advances once";
    // Loose pieces are destroyed at each end screen: nothing piles up from fight to fight.
    EXPECT_LE(g.GetScene().ObjectCount(), objects + 50);
    // The margins allow for differences between fights: if the first level ended with 40 bodies,
    // the third may end with up to 50.
    EXPECT_LE(g.GetScene().System<PhysicsWorld>().BodyCount(), bodies + 10);
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty());
}

// With an ad network that never fills, the offered item cannot be paid for: "no thanks"
// appears two seconds after the offer, leads back to the assembly screen, and levels go on.
TEST(ShippedGame, WithNoAdsTheGamePlaysOnThroughNoThanks) {
    // The vector type is written out so that the constructor taking settings is the one chosen.
    // This one override is added to the usual in-memory options.
    ShippedGame g(std::vector<std::string>{"testAdNetwork.fillRate=0"});
    for (int level = 0; level < 2; ++level) {
        // Each wait starts where the last one stopped, so the three together make one full round.
        // Reaching Assembly again is the proof that the end screen can be left without an ad.
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 20)) << "level " << level;
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::EndScreen, 120)) << "level " << level;
        ASSERT_TRUE(g.PlayUntil(Bot::Phase::Assembly, 20)) << "level " << level;
    }
    // No ad was shown, so the scripted player had none to close.
    EXPECT_EQ(g.bot->AdsClosed(), 0);
    // An unlocked item is stored as the string "true" under its own name, so scanning every entry
    // covers all items without listing them. IsInt() is tested first, so AsString() is not called
    // on integer entries such as the level number.
    for (const PrefEntry& e : g.game->GetPrefs().Entries())
        EXPECT_FALSE(!e.value.IsInt() && e.value.AsString() == "true") << e.key << " unlocked";
    EXPECT_TRUE(g.log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace rb
