/*
 * Ties a collider to the scene's physics world: enabling registers it, and disabling or
 * destruction removes it while the link is live. The flag and centre setters don't call the world;
 * they raise a version, and only on a real change, so setting the same value again asks for no
 * rebuild. Material and body are looked up on each call.
 */
#include "platform/physics/Collider.hpp"

#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {

Collider::Collider(const Collider& other) = default;

Collider::~Collider() {
    // Normally OnDisable has unregistered it already; a late removal sends no events, since the
    // derived part of this collider is gone.
    if (PhysicsWorld* w = link_.Live()) w->RemoveCollider(*this, false);
}

void Collider::VisitFields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger_);
    v.Field("staticOnly", staticOnly_);
    v.Field("center", center_);
    v.Field("material", material_);
    v.Field("dynamicFriction", inline_.dynamicFriction);
    v.Field("staticFriction", inline_.staticFriction);
    v.Field("bounciness", inline_.bounciness);
}

void Collider::OnEnable() {
    GetScene().System<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    // Passes true, unlike the destructor, since the derived part still exists and events can be
    // sent.
    if (PhysicsWorld* w = link_.Live()) w->RemoveCollider(*this, true);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ++version_;
}

void Collider::SetStaticOnly(bool staticOnly) {
    if (staticOnly_ == staticOnly) return;
    staticOnly_ = staticOnly;
    ++version_;
}

void Collider::SetCenter(Vec3 center) {
    if (center_ == center) return;
    center_ = center;
    ++version_;
}

PhysicsMaterial* Collider::Material() const {
    return material_.Get();
}

void Collider::SetMaterial(PhysicsMaterial* material) {
    material_.Set(material);
}

PhysicsMaterialValues Collider::EffectiveMaterial() const {
    if (const PhysicsMaterial* m = material_.Get()) return m->Values();
    return inline_;
}

// Searches the nearest object first; a body outside the world is passed over, so a collider under
// a disabled body can belong to one further up.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const SceneObject* o = owner_; o; o = o->Parent())
        for (Rigidbody* body : o->GetComponents<Rigidbody>())
            if (body->InWorld()) return body;
    return nullptr;
}

}  // namespace rb
