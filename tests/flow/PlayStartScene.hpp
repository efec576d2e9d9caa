#pragma once

#include <array>
#include <string>
#include <vector>

#include "analytics/AmplitudeManager.hpp"
#include "fight/AnimationControl.hpp"
#include "fight/EnemyCharackteristicks.hpp"
#include "fight/HealthPanels.hpp"
#include "fight/PelvisJump.hpp"
#include "fight/RobotsDeath.hpp"
#include "flow/PlayBtnEvents.hpp"
#include "flow/StartLevel.hpp"
#include "platform/animation/Animator.hpp"
#include "support/GameFixture.hpp"

namespace rb::test {

/// The objects the play start works on, wired as the game's scene wires them: the assembly
/// screen and its background shown; the joystick canvas and the fight camera hidden; the end
/// screen shown (as after a previous level); both robots with the shipped animator controller;
/// the player's arm and leg parts all unfitted (inactive), in the list order of `kArmTags` and
/// `kLegTags`. The player stands under a moved and turned parent, the enemy at the root.
///
/// Call `Start()` before using the components: it runs the first frame.
struct PlayStartScene {
    /// Arm weapons in `PlayBtnEvents::arms` order; "Odd" is a part of no known weapon kind.
    static constexpr std::array<const char*, 4> kArmTags = {"Hammer", "Jainsaw", "Sabel", "Odd"};
    /// Leg gears in `PlayBtnEvents::legs` order.
    static constexpr std::array<const char*, 3> kLegTags = {"Turbine", "Rolic", "Spring"};

    GameFixture fx;
    SceneObject& assembly = fx.CreateObject("CustomizebleCanvas");
    SceneObject& background = fx.CreateObject("BackgroundCanvas");
    SceneObject& joystick = fx.CreateObject("JoystickCanvas");
    SceneObject& camera2 = fx.CreateObject("FightCamera");
    SceneObject& victoryScreen = fx.CreateObject("VictoryScreen");
    SceneObject& arena = fx.CreateObject("Arena");
    SceneObject& player = fx.CreateObject("Player", &arena);
    SceneObject& enemy = fx.CreateObject("Enemy");
    Animator& playerAnim = player.AddComponent<Animator>();
    Animator& enemyAnim = enemy.AddComponent<Animator>();
    AmplitudeManager& amplitude = fx.Add<AmplitudeManager>("Analytics");
    AnimationControl& animation = fx.Add<AnimationControl>("AnimationControl");
    PelvisJump& pelvisJump = player.AddComponent<PelvisJump>();
    EnemyCharackteristicks& enemyParts = enemy.AddComponent<EnemyCharackteristicks>();
    HealthPanels& playerHealth = fx.Add<HealthPanels>("PlayerHealth");
    HealthPanels& enemyHealth = fx.Add<HealthPanels>("EnemyHealth");
    RobotsDeath& referee = fx.Add<RobotsDeath>("RobotsDeath");
    StartLevel& level = fx.Add<StartLevel>("LevelManager");
    PlayBtnEvents& play = fx.Add<PlayBtnEvents>("PlayButton");
    std::vector<SceneObject*> arms;
    std::vector<SceneObject*> legs;

    PlayStartScene() {
        joystick.SetActive(false);
        camera2.SetActive(false);
        arena.GetTransform().SetPosition({4, 0, -6});
        arena.GetTransform().SetEulerAngles({0, 90, 0});
        player.GetTransform().SetLocalPosition({1, 0, 2});
        player.GetTransform().SetLocalEulerAngles({0, 180, 0});
        enemy.GetTransform().SetPosition({1.5f, 0.25f, 3});
        for (Animator* a : {&playerAnim, &enemyAnim})
            a->controller = "animation/robot.controller.json";

        animation.anim = &playerAnim;
        animation.animEnemy = &enemyAnim;
        animation.player = &player;
        animation.enemy = &enemy;
        playerHealth.obj = &player;
        enemyHealth.obj = &enemy;

        level.customizebleCanvas = &assembly;
        level.joystickCanv = &joystick;
        level.BackgroundCanv = &background;
        level.player = &player;
        level.enemy = &enemy;

        play.levelMngr = &level.Owner();
        play.joystickCanv = &joystick;
        play.camera2 = &camera2;
        play.victoryScreen = &victoryScreen;
        play.playerHealth = &playerHealth.Owner();
        play.enemyHealth = &enemyHealth.Owner();
        play.robotDeath = &referee.Owner();
        for (const char* tag : kArmTags) arms.push_back(&Part(tag, play.arms));
        for (const char* tag : kLegTags) legs.push_back(&Part(tag, play.legs));
    }

    ~PlayStartScene() {
        if (EnemyCharackteristicks::singletone == &enemyParts)
            EnemyCharackteristicks::singletone = nullptr;
    }

    PlayStartScene(const PlayStartScene&) = delete;
    PlayStartScene& operator=(const PlayStartScene&) = delete;

    /// Runs the first frame: every component is created and started.
    void Start() {
        fx.Frame();
        // The enemy's configuration is reached through its class-wide reference.
        EnemyCharackteristicks::singletone = &enemyParts;
    }

    /// Fits exactly the parts with these tags (arms and legs alike); every other part is removed.
    void Fit(const std::vector<std::string>& tags) {
        for (std::vector<SceneObject*>* group : {&arms, &legs})
            for (SceneObject* part : *group) {
                bool fitted = false;
                for (const std::string& tag : tags) fitted = fitted || part->CompareTag(tag);
                part->SetActive(fitted);
            }
    }

  private:
    SceneObject& Part(const char* tag, std::vector<Ref<SceneObject>>& list) {
        SceneObject& part = fx.CreateObject(std::string(tag) + "Part", &player);
        part.SetTag(tag);
        part.SetActive(false);
        list.emplace_back(&part);
        return part;
    }
};

}  // namespace rb::test
