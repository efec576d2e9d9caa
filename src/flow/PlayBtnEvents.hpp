#pragma once

#include <vector>

#include "fight/PlayerDrive.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class AnimationControl;
class PelvisJump;

/// The play start: starts the level, shows the fight's controls, re-arms the referee, refills the
/// health bars and configures both robots from their parts. Its `isCanFly` and
/// `speedOfTranslation` (from `PlayerDrive`) are what the movement group drives the player by.
class PlayBtnEvents : public ComponentOf<PlayBtnEvents>, public PlayerDrive {
  public:
    static constexpr const char* kTypeName = "PlayBtnEvents";

    /// The scene's one PlayBtnEvents; set when created, cleared when destroyed.
    static inline PlayBtnEvents* singletone = nullptr;

    /// Every arm weapon the player robot can wear; the fitted ones are active, tagged with their
    /// kind.
    std::vector<Ref<SceneObject>> arms;
    /// Every leg gear of the player robot; active when fitted, tagged with its kind.
    std::vector<Ref<SceneObject>> legs;
    /// The scene's animation control, looked up when created.
    Ref<AnimationControl> animControl;
    /// The player's jump component, looked up when created; its `isSpring` is set here.
    Ref<PelvisJump> pelvisJump;
    /// The object carrying `StartLevel`.
    Ref<SceneObject> levelMngr;
    /// The joystick canvas, shown at play start.
    Ref<SceneObject> joystickCanv;
    /// The fight camera object, shown at play start.
    Ref<SceneObject> camera2;
    /// The end screen carrying `WinElements`, hidden at play start.
    Ref<SceneObject> victoryScreen;
    /// The object carrying the player's `HealthPanels`.
    Ref<SceneObject> playerHealth;
    /// The object carrying the enemy's `HealthPanels`.
    Ref<SceneObject> enemyHealth;
    /// The object carrying `RobotsDeath`.
    Ref<SceneObject> robotDeath;

    /// The play start; bound to a control or called by the assembly lines.
    void GameStart();
    /// Sets the punch style, flight, speed and spring from the fitted parts.
    void AnimPrefs();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` and `PlayerDrive::current` here and looks up `animControl` and
    /// `pelvisJump`.
    void OnCreate() override;
    /// Clears `singletone` and `PlayerDrive::current` if they still point here.
    void OnDestroy() override;
};

}  // namespace rb
