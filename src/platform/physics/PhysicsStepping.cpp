#include "platform/physics/PhysicsStepping.hpp"

#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace rb {

void PhysicsStepping::VisitFields(FieldVisitor& v) {
    v.Field("substeps", substeps);
    v.Field("ownTreeTriggers", ownTreeTriggers);
}

void PhysicsStepping::OnCreate() {
    PhysicsWorld& world = GetScene().System<PhysicsWorld>();
    world.SetSubsteps(substeps);
    world.SetOwnTreeTriggers(ownTreeTriggers);
}

}  // namespace rb
