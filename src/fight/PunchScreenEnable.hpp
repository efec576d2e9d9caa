#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class AnimationControl;
class Rigidbody;

/// Makes the player robot punch in place while the punch screen is shown.
class PunchScreenEnable : public ComponentOf<PunchScreenEnable> {
  public:
    static constexpr const char* kTypeName = "PunchScreenEnable";

    /// The scene's animation control, looked up when created.
    Ref<AnimationControl> animControl;
    /// The player's pelvis body.
    Ref<Rigidbody> pelvis;

    /// Brings the player's ragdoll to life; run as a delayed call.
    void AnimEnable();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Looks up `animControl`.
    void OnCreate() override;
    /// Pins the pelvis and starts punching in place.
    void OnEnable() override;
    /// Leaves menu mode and gives the pelvis the fight's constraint.
    void OnDisable() override;
};

}  // namespace rb
