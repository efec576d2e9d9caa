#pragma once

#include "platform/core/Component.hpp"

namespace rb {

/// Scene-wide stepping of the physics world, placed once in a scene: when created it sets the
/// world's engine steps per fixed step (PhysicsWorld::SetSubsteps). A scene without one keeps
/// one part per step.
class PhysicsStepping : public ComponentOf<PhysicsStepping> {
  public:
    static constexpr const char* kTypeName = "PhysicsStepping";

    /// Engine steps per fixed step, 1..16 (1 by default).
    int substeps = 1;

    /// Scene field "substeps".
    void VisitFields(FieldVisitor& v) override;
    /// Applies `substeps` to the scene's physics world.
    void OnCreate() override;
};

}  // namespace rb
