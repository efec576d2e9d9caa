#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fight/AnimationControl.hpp"
#include "fight/HealthPanels.hpp"
#include "fight/LocationChange.hpp"
#include "fight/PartDestroy.hpp"
#include "fight/PlayerDamageEvent.hpp"
#include "fight/RobotsDeath.hpp"
#include "flow/StartLevel.hpp"
#include "flow/WinElements.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Image.hpp"
#include "support/GameFixture.hpp"

namespace rb::test {

/// The robots' animator parameters (every bool of the fight) on a controller with one idle state.
inline std::shared_ptr<const AnimatorController> RobotParameters() {
    std::string params;
    for (const char* name : {"isWalk", "isWalkBack", "isFight", "isDefense", "isPush", "isWin",
                             "isStyleOne", "isStyleTwo", "isStyleThree", "isStyleFour"}) {
        if (!params.empty()) params += ", ";
        params += std::string(R"({"name": ")") + name + R"(", "kind": "bool"})";
    }
    const std::string text = R"({"parameters": [)" + params + R"(],
        "states": [{"name": "idle", "clip": {"length": 1, "loop": true,
                    "bones": {"Spine": [{"time": 0, "euler": [0, 0, 0]}]}}}],
        "defaultState": "idle", "transitions": []})";
    std::vector<std::string> errors;
    auto controller = AnimatorController::Parse(text, "fight.controller.json", {}, errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return controller;
}

/// The two robots and the animation control: the player at the origin facing +z with two bone
/// bodies floating above it, the enemy 5 units ahead, and the level start the control listens to.
struct FightRig {
    explicit FightRig(GameFixture& fixture) : fx(fixture) {
        playerAnim.SetController(RobotParameters());
        enemyAnim.SetController(RobotParameters());
        enemy.GetTransform().SetPosition({0, 0, 5});
        for (const char* name : {"Pelvis", "Arm"}) {
            SceneObject& bone = fx.CreateObject(name, &player);
            bone.GetTransform().SetLocalPosition({bones.empty() ? 0.0f : 1.0f, 5, 0});
            bone.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
            bones.push_back(&bone.AddComponent<Rigidbody>());
            control.rbs.emplace_back(bones.back());
        }
        control.anim = &playerAnim;
        control.animEnemy = &enemyAnim;
        control.player = &player;
        control.enemy = &enemy;
    }

    /// Puts the enemy at distance d along z from the player.
    void SetDistance(float d) {
        enemy.GetTransform().SetPosition(player.GetTransform().Position() + Vec3{0, 0, d});
    }

    GameFixture& fx;
    SceneObject& managers = fx.CreateObject("Managers");
    StartLevel& start = fx.Add<StartLevel>("StartLevel", &managers);
    AnimationControl& control = fx.Add<AnimationControl>("AnimationControl", &managers);
    SceneObject& player = fx.CreateObject("Player");
    Animator& playerAnim = player.AddComponent<Animator>();
    SceneObject& enemy = fx.CreateObject("Enemy");
    Animator& enemyAnim = enemy.AddComponent<Animator>();
    std::vector<Rigidbody*> bones;
};

/// A robot's health panel: the panel floats above its robot, its first child holds the bar image.
struct Panel {
    Panel(GameFixture& fx, const std::string& name, SceneObject& robot)
        : object(fx.CreateObject(name)),
          panels(object.AddComponent<HealthPanels>()),
          frame(fx.CreateObject("Frame", &object)),
          bar(fx.Add<Image>("Bar", &frame)) {
        panels.obj = &robot;
    }
    SceneObject& object;
    HealthPanels& panels;
    SceneObject& frame;
    Image& bar;
};

/// The fight with its referee: both sensors, both health panels, the end screen (hidden) and the
/// location chooser the sensors ask about tower levels. Groups of breakable pieces are added with
/// Group() before the first frame.
struct DamageRig : FightRig {
    explicit DamageRig(GameFixture& fixture) : FightRig(fixture) {
        endScreen.SetActive(false);
        referee.enemyHealth = &enemyPanel.bar;
        referee.playerHealth = &playerPanel.bar;
    }

    /// A group of `pieces` pieces (each a 0.2 unit box, tagged tag) under robot, listed in list.
    SceneObject& Group(SceneObject& robot, std::vector<Ref<SceneObject>>& list, int pieces,
                       const std::string& tag = "EnemyPart") {
        SceneObject& group =
            fx.CreateObject(robot.Name() + "Group" + std::to_string(list.size()), &robot);
        group.GetTransform().SetLocalPosition({0, 1, 0});
        for (int i = 0; i < pieces; ++i) {
            SceneObject& piece = fx.CreateObject("Piece" + std::to_string(i), &group);
            piece.SetTag(tag);
            piece.GetTransform().SetLocalPosition({0.3f * static_cast<float>(i), 0, 0});
            piece.AddComponent<MeshRenderer>().size = {0.2f, 0.2f, 0.2f};
        }
        list.emplace_back(&group);
        return group;
    }

    /// Counted or not, n contacts reported by the sensor on the enemy.
    void HitEnemy(int n = 1) {
        for (int i = 0; i < n; ++i) enemySensor.OnEnemyTakeDamage.Raise();
    }
    /// n contacts reported by the sensor on the player.
    void HitPlayer(int n = 1) {
        for (int i = 0; i < n; ++i) playerSensor.OnPlayerTakeDamage.Raise();
    }

    /// Number of pieces of group that are hidden (broken off).
    static int Broken(const SceneObject& group) {
        int n = 0;
        for (const SceneObject* piece : group.GetTransform().Children())
            if (!piece->ActiveSelf()) ++n;
        return n;
    }

    /// Bodies in the physics world (0 before it exists).
    std::size_t Bodies() const {
        const PhysicsWorld* world = fx.GetScene().FindSystem<PhysicsWorld>();
        return world ? world->BodyCount() : 0;
    }

    Panel enemyPanel{fx, "EnemyPanel", enemy};
    Panel playerPanel{fx, "PlayerPanel", player};
    PartDestroy& enemySensor = fx.Add<PartDestroy>("EnemySensor", &enemy);
    PlayerDamageEvent& playerSensor = fx.Add<PlayerDamageEvent>("PlayerSensor", &player);
    LocationChange& location = fx.Add<LocationChange>("Assembly");
    SceneObject& endScreen = fx.CreateObject("EndScreen");
    WinElements& win = endScreen.AddComponent<WinElements>();
    RobotsDeath& referee = fx.Add<RobotsDeath>("Referee", &managers);
};

}  // namespace rb::test
