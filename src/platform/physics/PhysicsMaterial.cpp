/*
 * Turns material settings loaded from scene fields into the value struct the physics code uses.
 */
#include "platform/physics/PhysicsMaterial.hpp"

namespace rb {
namespace {

// Clamping before the cast keeps the result a named rule: 7 gives Maximum, -2 gives Average.
CombineRule RuleOf(int v) {
    return static_cast<CombineRule>(Clamp(v, 0, 3));
}

}  // namespace

void PhysicsMaterial::VisitFields(FieldVisitor& v) {
    v.Field("dynamicFriction", dynamicFriction);
    v.Field("staticFriction", staticFriction);
    v.Field("bounciness", bounciness);
    v.Field("frictionCombine", frictionCombine);
    v.Field("bounceCombine", bounceCombine);
}

PhysicsMaterialValues PhysicsMaterial::Values() const {
    // Filled by position, so the order must match the members of PhysicsMaterialValues.
    return {dynamicFriction, staticFriction, bounciness, RuleOf(frictionCombine),
            RuleOf(bounceCombine)};
}

}  // namespace rb
