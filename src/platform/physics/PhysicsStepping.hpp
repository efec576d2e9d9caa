#pragma once

#include "platform/core/Component.hpp"

namespace rb {

/// Scene-wide stepping of the physics world, placed once in a scene: when created it sets the
/// world's engine steps per fixed step (PhysicsWorld::SetSubsteps) and whether triggers pair
/// with their own body tree. A scene without one keeps one part per step and every pair.
class PhysicsStepping : public ComponentOf<PhysicsStepping> {
  public:
    static constexpr const char* kTypeName = "PhysicsStepping";

    /// Engine steps per fixed step, 1..16 (1 by default).
    int substeps = 1;
    /// Whether triggers pair with colliders of their own body tree (PhysicsWorld::
    /// SetOwnTreeTriggers); true by default.
    bool ownTreeTriggers = true;

    /// Scene fields "substeps" and "ownTreeTriggers".
    void VisitFields(FieldVisitor& v) override;
    /// Applies both to the scene's physics world.
    void OnCreate() override;
};

}  // namespace rb
