#pragma once

#include "platform/core/Callback.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class AmplitudeManager;

/// Starts a level: raises the level start, places the player before the enemy, times the level and
/// reports its start, victory and failure.
class StartLevel : public ComponentOf<StartLevel> {
  public:
    static constexpr const char* kTypeName = "StartLevel";

    /// The assembly screen's canvas; hidden at play start.
    Ref<SceneObject> customizebleCanvas;
    /// The canvas holding the joystick; shown at play start.
    Ref<SceneObject> joystickCanv;
    /// The assembly screen's background canvas; hidden at play start.
    Ref<SceneObject> BackgroundCanv;
    /// The player robot, moved in front of the enemy at play start.
    Ref<SceneObject> player;
    /// The enemy robot, whose position the player is placed against.
    Ref<SceneObject> enemy;
    /// Raised at the beginning of every play start (the ragdoll comes alive).
    Callback OnLevelStart;
    /// Seconds of game time since the last play start.
    float timer = 0.0f;
    /// True while the level timer runs.
    bool isTime = false;
    /// The scene's analytics manager, looked up at start.
    Ref<AmplitudeManager> amplitude;

    /// The level start, run by the play start.
    void StartLvl();
    /// Victory report, subscribed to `OnEnemyDie`: sends level and time spent, stops the timer.
    void ReportVictory();
    /// Failure report, subscribed to `OnPlayerDie`: sends level and time spent, stops the timer.
    void ReportFailure();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Finds the analytics manager; subscribes the scene's `AnimationControl.AnimEnable` to
    /// `OnLevelStart`; subscribes the failure report to `OnPlayerDie`, then the victory report
    /// to `OnEnemyDie`.
    void OnStart() override;
    /// Advances `timer` by the frame time while `isTime`.
    void OnFrame() override;
};

}  // namespace rb
