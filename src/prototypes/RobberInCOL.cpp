/*
 * Two trigger tags switch a run on and off: "Finish" sets isRun, OnFrame then moves the object
 * towards the money, and "Money" clears it.
 */
#include "prototypes/RobberInCOL.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace rb {

void RobberInCOL::VisitFields(FieldVisitor& v) {
    v.Field("anim", anim, FieldRule{.required = true});
    v.Field("money", money, FieldRule{.required = true});
    v.Field("conf", conf, FieldRule{.required = true});
}

void RobberInCOL::OnTriggerEnter(Collider& other) {
    SceneObject& hit = other.Owner();
    if (hit.CompareTag("Finish")) {
        // Kinematic from here on, so physics forces do not fight the positions OnFrame writes.
        if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetKinematic(true);
        if (SphereCollider* sphere = GetComponent<SphereCollider>()) sphere->SetTrigger(false);
        anim->SetTrigger("Run");
        GetTransform().SetRotation(Quat::Euler(0, 270, 0));
        isRun = true;
    }
    if (hit.CompareTag("Money")) {
        isRun = false;
        anim->SetTrigger("Pick");
        conf->Owner().SetActive(true);
        conf->Play();
    }
}

void RobberInCOL::OnFrame() {
    if (!isRun) return;
    // Grows by a twentieth per second of running and is never reset: after 1 s it is 0.05, so that
    // frame covers 5% of the distance left.
    counter += static_cast<float>(GetScene().GetClock().DeltaTime()) / 20.0f;
    const Vec3 here = GetTransform().Position();
    const Vec3 goal = money->GetTransform().Position();
    // Keeps its own height, so the slide stays horizontal.
    const Vec3 target{goal.x, here.y, goal.z};
    GetTransform().SetPosition(here + (target - here) * Clamp(counter, 0.0f, 1.0f));
}

}  // namespace rb
