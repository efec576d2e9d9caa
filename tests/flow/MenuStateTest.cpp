/*
 * Covers the two components that tell the rest of the game whether the menu is open. One keeps a
 * flag of its own in step with its object; the other reports each showing to analytics and
 * switches the robots' animation control in and out of menu mode. The tests hide and show the menu
 * object and read the flags, the recorded calls and the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "analytics/AmplitudeManager.hpp"
#include "fight/AnimationControl.hpp"
#include "flow/InMenuEvent.hpp"
#include "flow/SendMenuEvent.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;

// Menu events as the event service received them.
int MenuEvents(const GameFixture& fx) {
    int n = 0;
    // Other services can record a call of the same name, so only those of the "event" service add
    // one.
    for (const auto& call : fx.AnalyticsNamed("main_menu")) n += call.service == "event";
    return n;
}

TEST(InMenuEvent, IsTrueFromTheStartAndThenFollowsItsObject) {
    {
        // The inner block ends the fixture's life before the last check, which reads the
        // class-wide pointer after the scene is gone.
        GameFixture fx;
        SceneObject& menu = fx.CreateObject("Menu");
        menu.SetActive(false);
        InMenuEvent& flag = menu.AddComponent<InMenuEvent>();
        fx.Frame();
        EXPECT_TRUE(flag.isInMenu) << "never enabled yet";

        menu.SetActive(true);
        EXPECT_EQ(InMenuEvent::singletone, &flag);
        EXPECT_TRUE(flag.isInMenu);
        menu.SetActive(false);
        EXPECT_FALSE(flag.isInMenu);
        menu.SetActive(true);
        EXPECT_TRUE(flag.isInMenu);
    }
    EXPECT_EQ(InMenuEvent::singletone, nullptr) << "no stale reference after the scene";
}

TEST(SendMenuEvent, EachShowingReportsTheMenuOnceAndHoldsTheRobotsInMenuMode) {
    GameFixture fx;
    fx.Add<AmplitudeManager>("Analytics");
    AnimationControl& animation = fx.Add<AnimationControl>("AnimationControl");
    SceneObject& menu = fx.CreateObject("Menu");
    menu.AddComponent<SendMenuEvent>();
    fx.Frame();
    // The first frame with the menu active counts as showing 1, which is why the loop below starts
    // at 2.
    EXPECT_EQ(MenuEvents(fx), 1);
    EXPECT_TRUE(animation.isInMenu);

    menu.SetActive(false);
    EXPECT_FALSE(animation.isInMenu);
    EXPECT_EQ(MenuEvents(fx), 1) << "hiding reports nothing";

    for (int showing = 2; showing <= 3; ++showing) {
        menu.SetActive(true);
        EXPECT_TRUE(animation.isInMenu);
        // Many frames pass while the menu is open, so a report repeated per frame would break the
        // count.
        fx.Run(0.5);
        menu.SetActive(false);
        EXPECT_EQ(MenuEvents(fx), showing);
    }
}

TEST(SendMenuEvent, LeavingTheMenuWithoutAnAnimationControlIsQuiet) {
    GameFixture fx;
    fx.Add<AmplitudeManager>("Analytics");
    AnimationControl& animation = fx.Add<AnimationControl>("AnimationControl");
    SceneObject& menu = fx.CreateObject("Menu");
    menu.AddComponent<SendMenuEvent>();
    fx.Frame();
    // The control is gone before the menu is hidden, so the hiding has nothing to switch back.
    fx.GetScene().Destroy(animation.Owner());
    fx.Frame();

    menu.SetActive(false);

    // Errors from other components are allowed; only lines that name this one fail the test.
    for (const std::string& line : fx.log.Texts(LogLevel::Error))
        EXPECT_EQ(line.find("SendMenuEvent"), std::string::npos) << line;
}

}  // namespace
}  // namespace rb
