/*
 * Keeps a set of rigid bodies kinematic until a collider tagged "Cop" enters the trigger, then
 * hands them to physics and replaces this object with the blast effect.
 */
#include "prototypes/BombExploid.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace rb {

void BombExploid::VisitFields(FieldVisitor& v) {
    v.Field("exploid", exploid, FieldRule{.required = true});
    v.Field("anim", anim, FieldRule{.required = true});
    v.Field("rbs", rbs, FieldRule{.noNullElements = true});
}

void BombExploid::OnCreate() {
    // A reference that resolves to null is skipped, here and at the release.
    for (const Ref<Rigidbody>& body : rbs)
        if (Rigidbody* b = body.Get()) b->SetKinematic(true);
}

void BombExploid::OnTriggerEnter(Collider& other) {
    if (!other.Owner().CompareTag("Cop")) return;
    // Switched off before the bodies are released, so that animation does not compete with
    // physics.
    anim->SetEnabled(false);
    for (const Ref<Rigidbody>& body : rbs)
        if (Rigidbody* b = body.Get()) b->SetKinematic(false);
    // The effect is placed first: it emits its burst where it stands when it starts playing.
    SceneObject& blast = exploid->Owner();
    blast.GetTransform().SetPosition(GetTransform().Position());
    blast.SetActive(true);
    exploid->Play();
    Owner().SetActive(false);
}

}  // namespace rb
