#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fight/AnimationControl.hpp"
#include "fight/EnemyCharackteristicks.hpp"
#include "fight/PelvisDrag.hpp"
#include "flow/PlayBtnEvents.hpp"
#include "platform/animation/AnimationFiles.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/RectLayout.hpp"
#include "support/GameFixture.hpp"

namespace rb::test {

/// Clears a class-wide reference that a test pointed at a component when the scope ends, so no
/// test sees another test's scene.
template <class T>
class SingletoneScope {
  public:
    SingletoneScope() = default;
    ~SingletoneScope() { T::singletone = nullptr; }
    void Set(T* target) { T::singletone = target; }
    SingletoneScope(const SingletoneScope&) = delete;
    SingletoneScope& operator=(const SingletoneScope&) = delete;
};

/// A robot's animator: the bool parameters the fight sets, one idle state.
inline std::shared_ptr<const AnimatorController> RobotController() {
    static const char* kText = R"({
        "parameters": [
            {"name": "isWalk", "kind": "bool"},
            {"name": "isStyleOne", "kind": "bool"},
            {"name": "isStyleTwo", "kind": "bool"},
            {"name": "isStyleThree", "kind": "bool"},
            {"name": "isStyleFour", "kind": "bool"}
        ],
        "states": [{"name": "idle", "clip":
            {"length": 1, "loop": true, "bones": {"Tail": [{"time": 0, "euler": [0, 0, 0]}]}}}],
        "defaultState": "idle"
    })";
    std::vector<std::string> errors;
    auto controller =
        AnimatorController::Parse(kText, "robot.controller.json", AnimationFiles::Root(), errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return controller;
}

/// A fight along z with both robots' pelvis bodies floating (no gravity, no drag) so each velocity
/// the movement sets can be read back exactly after the physics step, the on-screen joystick on a
/// canvas of the phone's reference size, the enemy's animator, and the play start's movement
/// settings. The managers that own those settings sit on an inactive object: only their fields
/// are used.
class DragFight {
  public:
    /// Pixels from the stick's centre to full deflection (the canvas scale is 1).
    static constexpr float kRadius = 100;

    DragFight() {
        SceneObject& canvas = fx.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& area = fx.CreateObject("Stick", &canvas);
        RectLayout& layout = area.AddComponent<RectLayout>();
        layout.anchorMin = layout.anchorMax = {0.5f, 1};
        layout.offset = {0, -200};
        layout.size = {300, 300};
        area.AddComponent<Image>();
        stick = &area.AddComponent<Joystick>();
        stick->radius = kRadius;
        stick->deadZone = 0;

        SceneObject& managers = fx.CreateObject("Managers");
        managers.SetActive(false);
        playStart = &managers.AddComponent<PlayBtnEvents>();
        control = &managers.AddComponent<AnimationControl>();
        playStartScope.Set(playStart);
        PlayerDrive::current = playStart;
        controlScope.Set(control);
        enemyStats = &fx.Add<EnemyCharackteristicks>("EnemyStats");

        player = MakeRobot("Player", "Untagged", 0);
        enemy = MakeRobot("Enemy", "Enemy", 20);
        player.drag->joystick = stick;
        player.drag->enemyPelvis = &enemy.body->Owner();
        enemy.drag->enemyPelvis = &player.body->Owner();
        enemyAnimator = &enemy.bone->AddComponent<Animator>();
        enemyAnimator->SetController(RobotController());
        control->animEnemy = enemyAnimator;

        fx.GetScene().Awaken();
        stickCentre = layout.ScreenRect().Center();
    }

    struct Robot {
        SceneObject* root = nullptr;
        PelvisDrag* drag = nullptr;
        Rigidbody* body = nullptr;
        SceneObject* bone = nullptr;  // the animated pelvis
    };

    /// Moves a robot's pelvis body to z (x keeps the two apart when their z are equal).
    void PlaceAt(Robot& robot, float z) {
        robot.body->SetPosition({robot.body->Position().x, 1, z});
    }

    /// Presses at `deflection` of the stick (x right, y up, 1 = the radius) and holds.
    void Hold(Vec2 deflection) {
        input().PointerDown(stickCentre.x + deflection.x * kRadius,
                            stickCentre.y - deflection.y * kRadius);
    }
    /// Presses and holds the pointer at the top of the screen, away from the stick.
    void HoldElsewhere() { input().PointerDown(195, 40); }
    void Release() { input().PointerUp(195, 40); }
    Input& input() { return fx.GetScene().System<Input>(); }

    /// One frame of one physics step.
    void Step() { fx.Frame(); }

    GameFixture fx;
    Joystick* stick = nullptr;
    Vec2 stickCentre;
    PlayBtnEvents* playStart = nullptr;
    AnimationControl* control = nullptr;
    EnemyCharackteristicks* enemyStats = nullptr;
    Animator* enemyAnimator = nullptr;
    Robot player, enemy;
    SingletoneScope<PlayBtnEvents> playStartScope;
    struct DriveScope {
        ~DriveScope() { PlayerDrive::current = nullptr; }
    } driveScope;
    SingletoneScope<AnimationControl> controlScope;

  private:
    Robot MakeRobot(const std::string& name, const std::string& tag, float z) {
        Robot r;
        r.root = &fx.CreateObject(name);
        r.root->SetTag(tag);
        SceneObject& pelvis = fx.CreateObject(name + "Pelvis");
        pelvis.GetTransform().SetPosition({z == 0 ? 0.0f : 3.0f, 1, z});
        pelvis.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        r.body = &pelvis.AddComponent<Rigidbody>();
        r.body->SetUseGravity(false);
        r.body->SetConstraints(Freeze::Rotation);
        r.bone = &fx.CreateObject("Pelvis", r.root);
        r.drag = &r.root->AddComponent<PelvisDrag>();
        r.drag->pelvis = r.body;
        r.drag->animPelvis = r.bone;
        return r;
    }
};

}  // namespace rb::test
