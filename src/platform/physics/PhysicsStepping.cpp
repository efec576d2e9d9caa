#include "platform/physics/PhysicsStepping.hpp"

#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace rb {

void PhysicsStepping::VisitFields(FieldVisitor& v) {
    v.Field("substeps", substeps);
}

void PhysicsStepping::OnCreate() {
    GetScene().System<PhysicsWorld>().SetSubsteps(substeps);
}

}  // namespace rb
