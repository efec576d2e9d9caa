#pragma once

#include "platform/core/Component.hpp"

namespace rb {

/// Scene-wide stepping of the physics world, placed once in a scene: when created it sets the
/// world's engine steps per fixed step (PhysicsWorld::SetSubsteps), the first part's share,
/// the solver iterations, the split impulse, the contact distance, the bounds margin and whether
/// triggers pair with their own body tree. A scene without one keeps one part per step, the world's
/// defaults and every pair.
class PhysicsStepping : public ComponentOf<PhysicsStepping> {
  public:
    static constexpr const char* kTypeName = "PhysicsStepping";

    /// Engine steps per fixed step, 1..16 (1 by default).
    int substeps = 1;
    /// Whether triggers pair with colliders of their own body tree (PhysicsWorld::
    /// SetOwnTreeTriggers); true by default.
    bool ownTreeTriggers = true;
    /// The share of the step the first part takes (PhysicsWorld::SetFirstPartShare); 0: equal.
    float firstPartShare = 0;
    /// Solver iterations per part (PhysicsWorld::SetSolverIterations).
    int solverIterations = 10;
    /// Whether deep overlaps are undone by a pass of their own (PhysicsWorld::SetSplitImpulse);
    /// true by default.
    bool splitImpulse = true;
    /// How far apart solid contacts are kept (PhysicsWorld::SetContactDistance); 0: the
    /// engine's own.
    float contactDistance = 0;
    /// How far the bounding boxes of bodies' solid colliders reach past their shapes
    /// (PhysicsWorld::SetBoundsMargin); 0 by default.
    float boundsMargin = 0;

    /// Scene fields "substeps", "ownTreeTriggers", "firstPartShare", "solverIterations",
    /// "splitImpulse", "contactDistance" and "boundsMargin".
    void VisitFields(FieldVisitor& v) override;
    /// Applies them to the scene's physics world.
    void OnCreate() override;
};

}  // namespace rb
