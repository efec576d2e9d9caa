/*
 * Loads a scene's stepping settings and copies them into its PhysicsWorld once, on creation;
 * changing a field afterwards does not reach the world through this code.
 */
#include "platform/physics/PhysicsStepping.hpp"

#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace rb {

void PhysicsStepping::VisitFields(FieldVisitor& v) {
    v.Field("substeps", substeps);
    v.Field("ownTreeTriggers", ownTreeTriggers);
    v.Field("firstPartShare", firstPartShare);
    v.Field("solverIterations", solverIterations);
    v.Field("splitImpulse", splitImpulse);
    v.Field("contactDistance", contactDistance);
    v.Field("boundsMargin", boundsMargin);
}

void PhysicsStepping::OnCreate() {
    PhysicsWorld& world = GetScene().System<PhysicsWorld>();
    world.SetSubsteps(substeps);
    world.SetOwnTreeTriggers(ownTreeTriggers);
    // Used only with several substeps: with 4 and a share of 0.1, a 0.02 s step runs as 0.002 s,
    // then three parts of 0.006 s.
    world.SetFirstPartShare(firstPartShare);
    world.SetSolverIterations(solverIterations);
    world.SetSplitImpulse(splitImpulse);
    world.SetContactDistance(contactDistance);
    world.SetBoundsMargin(boundsMargin);
}

}  // namespace rb
