#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Joystick;
class Rigidbody;

/// Moves a robot's pelvis body along the fighting line and turns its animated pelvis towards the
/// opponent.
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
};

}  // namespace rb
