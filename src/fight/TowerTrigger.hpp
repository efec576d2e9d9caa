#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class AnimationControl;
class Collider;

/// The tower level's zone: the robot that enters it loses.
class TowerTrigger : public ComponentOf<TowerTrigger> {
  public:
    static constexpr const char* kTypeName = "TowerTrigger";

    /// The scene's animation control, looked up when created.
    Ref<AnimationControl> animControl;
    /// The end screen carrying `WinElements`.
    Ref<SceneObject> victoryScreen;
    /// The player robot.
    Ref<SceneObject> player;
    /// The player's return place, (5, -5, -4).
    Vec3 startPosPlayer{5.0f, -5.0f, -4.0f};
    /// The enemy's world position when created.
    Vec3 startPosEnemy;
    /// The enemy robot.
    Ref<SceneObject> enemy;
    /// The arena's walls, shown again after a result.
    Ref<SceneObject> walls;

    /// Stops pushing and walking and freezes the fight logic.
    void DeactiveWalking();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Records the start places and looks up `animControl`.
    void OnCreate() override;
    /// Decides the tower level when a robot's own body (tagged "Player" or "Enemy") enters;
    /// any other collider is ignored.
    void OnTriggerEnter(Collider& other) override;

  private:
    // Stores "LevelNumber" + 1 (absent counts as 0).
    void AdvanceLevel();
    // Calls the operation ("VictoryText" or "FailedText") of the end screen's WinElements through
    // the scene's component registry, as a button would: the end screen belongs to the game flow,
    // which sits above the fight. A failure there is logged.
    void ShowResult(const char* operation);
    // Both robots back at their places, walking stopped, walls back.
    void Decided();
};

}  // namespace rb
