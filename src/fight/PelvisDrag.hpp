#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Joystick;
class Rigidbody;

/// Moves a robot's pelvis body along the fighting line (the world's z axis) and turns its
/// animated pelvis towards the opponent, every physics step.
///
/// The copy on an object tagged "Enemy" walks the enemy towards the player at 8 × its speed
/// factor while the enemy's animator has "isWalk" set. Any other copy is the player's: while the
/// pointer is held it drives the pelvis at 8 × the player's speed factor from the joystick's
/// horizontal sign and, when flying is allowed, sets the vertical speed from the joystick's
/// vertical axis (+2 above 0.7, −6 below −0.7). Velocities are set, not added.
///
/// The pelvis carries its ragdoll: whatever the pelvis's velocity component changes by, every
/// other body of the robot (the balance body above it and the limbs below) changes by as well,
/// so the limbs keep their motion relative to the pelvis and the robot as a whole moves at the
/// set speed instead of the hanging limbs dragging the pelvis back.
class PelvisDrag : public ComponentOf<PelvisDrag> {
  public:
    static constexpr const char* kTypeName = "PelvisDrag";

    /// The on-screen joystick; only the player's copy reads it.
    Ref<Joystick> joystick;
    /// This robot's pelvis body.
    Ref<Rigidbody> pelvis;
    /// The opponent's pelvis object.
    Ref<SceneObject> enemyPelvis;
    /// This robot's animated pelvis bone.
    Ref<SceneObject> animPelvis;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Turns and drives the pelvis.
    void OnPhysicsStep() override;

    /// The velocity along z this copy drove its pelvis at in the last physics step: the stick's
    /// or the walk's, 0 when it drove nothing.
    float LineDrive() const { return lineDrive_; }
    /// Sets the pelvis's velocity along z and carries the ragdoll with it, for a push that moves
    /// the robot from outside (the tower's pushing match).
    void DriveAlongLine(float vz);

  private:
    /// True while either robot shows the victory pose: a knock-out has decided the fight.
    static bool FightDecided();
    void PlayerStep(Rigidbody& body, SceneObject& bone, float d);
    // Sets one velocity component (1 = y, 2 = z) of the pelvis and carries the ragdoll with it.
    void SetVelocityComponent(Rigidbody& body, int axis, float value);
    // The robot's other bodies, gathered at the first drive: the pelvis object's parent body
    // and every body below the pelvis object.
    std::vector<Ref<Rigidbody>> carried_;
    bool gathered_ = false;
    float lineDrive_ = 0.0f;
    void EnemyStep(Rigidbody& body, SceneObject& bone, float d);
    // Writes one error line, the first time this copy lacks something it reads.
    void ReportMissing(const char* problem);
    bool reportedMissing_ = false;
};

}  // namespace rb
