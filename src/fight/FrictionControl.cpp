/*
 * Gives each of two colliders the gripping or the sliding material. The four switching methods
 * cover the four combinations, and each sets both sides, so the result does not depend on which
 * one ran before.
 */
#include "fight/FrictionControl.hpp"

#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"

namespace rb {
namespace {

// Either collider may be of any collider class.
const RefType kAnyCollider{"Collider", false, [](const Object* target) {
                               // The cast to the base class accepts an object of any class derived
                               // from Collider and turns down a null target.
                               return dynamic_cast<const Collider*>(target) != nullptr;
                           }};

// An empty collider reference is skipped; the material is not checked and goes on just as Get
// returns it.
void Apply(const Ref<Collider>& collider, const Ref<PhysicsMaterial>& material) {
    if (Collider* c = collider.Get()) c->SetMaterial(material.Get());
}

}  // namespace

void FrictionControl::LeftMain() {
    Apply(left, defaultFriction);
    Apply(right, zeroFriction);
}

void FrictionControl::RightMain() {
    Apply(left, zeroFriction);
    Apply(right, defaultFriction);
}

void FrictionControl::SetDefaultFriction() {
    Apply(left, defaultFriction);
    Apply(right, defaultFriction);
}

void FrictionControl::SetZeroFriction() {
    Apply(left, zeroFriction);
    Apply(right, zeroFriction);
}

void FrictionControl::VisitFields(FieldVisitor& v) {
    v.Reference("left", left, kAnyCollider, FieldRule{.required = true});
    v.Reference("right", right, kAnyCollider, FieldRule{.required = true});
    v.Field("zeroFriction", zeroFriction, FieldRule{.required = true});
    v.Field("defaultFriction", defaultFriction, FieldRule{.required = true});
}

}  // namespace rb
