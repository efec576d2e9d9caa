#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Animator;
class Rigidbody;

/// Holds both robots' animators: freezes the player for display, lets the enemy close in, switches
/// both into fighting and sets the player's punch style.
class AnimationControl final : public ComponentOf<AnimationControl> {
  public:
    static constexpr const char* kTypeName = "AnimationControl";

    /// The scene's one AnimationControl; set when created, cleared when destroyed.
    static inline AnimationControl* singletone = nullptr;

    /// The bodies of the player's physical skeleton.
    std::vector<Ref<Rigidbody>> rbs;
    /// The player robot's animator.
    Ref<Animator> anim;
    /// The enemy robot's animator.
    Ref<Animator> animEnemy;
    /// The player robot.
    Ref<SceneObject> player;
    /// The enemy robot.
    Ref<SceneObject> enemy;
    /// The player's world position at start.
    Vec3 playerStartPos;
    /// The enemy's world position at start.
    Vec3 enemyStartPos;
    /// The player's world rotation at start.
    Quat playerStartRot;
    /// True while a menu or showcase screen owns the robots.
    bool isInMenu = false;

    /// Brings the player's ragdoll to life: animator on, bodies dynamic.
    void AnimEnable();
    /// Freezes the player's ragdoll: animator off, bodies kinematic.
    void AnimDisable();
    /// Puts both robots back at their start places, frozen.
    void PlayerPlaceOnMainScreen();
    /// Punch style 1 only.
    void FirstPunch();
    /// Punch style 2 only.
    void SecondPunch();
    /// Punch style 3 only.
    void ThirdPunch();
    /// Punch style 4 only.
    void FoursPunch();
    /// Clears all four punch styles.
    void AnimationDisable();
    /// Clears "isFight" on the player's animator.
    void FightDisable();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` at this component.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
    /// Freezes the player and records the start places. `StartLevel` subscribes `AnimEnable` to
    /// its `OnLevelStart`.
    void OnStart() override;
    /// Walking and close-combat flags of both robots.
    void OnFrame() override;
};

}  // namespace rb
