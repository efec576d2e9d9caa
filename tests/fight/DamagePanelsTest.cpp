/*
 * Checks the health panels without a referee: a panel follows its robot, refilling copes with
 * incomplete panels, and a screen hides the player's panel while it is shown. Following takes
 * effect in a frame, so the test moves the robot and runs one before looking. Hiding is driven by
 * switching the screen object on and off, and a flag that lasts for one closing decides whether
 * the panel comes back.
 */
#include <gtest/gtest.h>

#include <string>

#include "fight/DisablePlayerHealthPanel.hpp"
#include "fight/FightCoreScene.hpp"
#include "fight/HealthPanels.hpp"
#include "platform/core/Log.hpp"
#include "platform/ui/Image.hpp"

namespace rb {
namespace {

using test::GameFixture;
using test::Panel;

TEST(DamagePanels, APanelStandsThreeUnitsAboveItsRobotWhereverItGoes) {
    GameFixture fx;
    SceneObject& robot = fx.CreateObject("Robot");
    Panel panel(fx, "Panel", robot);
    panel.object.GetTransform().SetRotation(Quat::Euler(0, 180, 0));
    // The robot is tilted as well as moved. An offset that turned with it would not come out as
    // exactly (0, 3, 0).
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{1.5f, -2, 7}, Vec3{-3, 0.5f, -4}}) {
        robot.GetTransform().SetPosition(at);
        robot.GetTransform().SetRotation(Quat::Euler(30, 60, 0));
        fx.Frame();
        EXPECT_EQ(panel.object.GetTransform().Position(), (at + Vec3{0, 3, 0}));
    }
    EXPECT_LT(Quat::Angle(panel.object.GetTransform().Rotation(), Quat::Euler(0, 180, 0)), 0.1f)
        << "its rotation is left alone";
    EXPECT_EQ(panel.panels.health.Get(), &panel.bar);
}

TEST(DamagePanels, ARestartRefillsTheBarAndIgnoresAPanelWithoutOne) {
    // The bar sits two levels down, inside Frame. Two of the shapes cut that path at its first or
    // second step, and NotStarted skips the frame before the restart.
    enum class Shape { Whole, NoChildren, NoBar, NotStarted };
    for (Shape shape : {Shape::Whole, Shape::NoChildren, Shape::NoBar, Shape::NotStarted}) {
        SCOPED_TRACE(static_cast<int>(shape));
        GameFixture fx;
        SceneObject& robot = fx.CreateObject("Robot");
        SceneObject& object = fx.CreateObject("Panel");
        auto& panels = object.AddComponent<HealthPanels>();
        panels.obj = &robot;
        Image* bar = nullptr;
        if (shape != Shape::NoChildren) {
            SceneObject& frame = fx.CreateObject("Frame", &object);
            if (shape != Shape::NoBar) bar = &fx.Add<Image>("Bar", &frame);
        }
        // Starting below full makes a restart without effect fail. That includes NotStarted, whose
        // bar must be refilled although no frame has run.
        if (bar) bar->SetFillAmount(0.2f);
        if (shape != Shape::NotStarted) fx.Frame();

        panels.HealtRestart();
        if (bar) {
            EXPECT_EQ(bar->FillAmount(), 1.0f);
        }
        EXPECT_TRUE(fx.log.Texts(LogLevel::Error).empty());
    }
}

TEST(DamagePanels, ThePlayersPanelHidesWhileItsScreenIsShownUnlessATowerLevelKeepsItHidden) {
    for (bool tower : {false, true}) {
        SCOPED_TRACE(tower ? "tower level" : "ordinary level");
        GameFixture fx;
        SceneObject& playerPanel = fx.CreateObject("PlayerPanel");
        SceneObject& screen = fx.CreateObject("Screen");
        // Hidden before the component is added, so that showing the screen below is what first
        // hides the panel.
        screen.SetActive(false);
        auto& hider = screen.AddComponent<DisablePlayerHealthPanel>();
        hider.playerHealtPanel = &playerPanel;
        fx.Frame();

        screen.SetActive(true);
        EXPECT_FALSE(playerPanel.ActiveSelf());
        // Set while the screen is open, because the flag is used when it closes.
        hider.isTowerLevel = tower;
        screen.SetActive(false);
        EXPECT_EQ(playerPanel.ActiveSelf(), !tower);
        EXPECT_FALSE(hider.isTowerLevel) << "the tower flag holds for one hiding only";

        // A second round without setting the flag: the panel must return even if the round before
        // kept it hidden.
        screen.SetActive(true);
        screen.SetActive(false);
        EXPECT_TRUE(playerPanel.ActiveSelf());
        screen.SetActive(true);  // torn down while shown: nothing to show again
    }
}

}  // namespace
}  // namespace rb
