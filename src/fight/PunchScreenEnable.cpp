#include "fight/PunchScreenEnable.hpp"

#include "fight/AnimationControl.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {
namespace {

// The ragdoll comes alive this long after the pelvis is pinned, in seconds.
constexpr double kAliveDelay = 0.05;

}  // namespace

void PunchScreenEnable::AnimEnable() {
    animControl->AnimEnable();
}

void PunchScreenEnable::VisitFields(FieldVisitor& v) {
    v.Field("pelvis", pelvis, FieldRule{.required = true});
}

void PunchScreenEnable::OnCreate() {
    animControl = GetScene().Find<AnimationControl>();
}

void PunchScreenEnable::OnEnable() {
    Animator& anim = *animControl->anim;
    anim.SetBool("isDefense", false);
    anim.SetBool("isFight", false);
    animControl->isInMenu = true;
    pelvis->SetConstraints(Freeze::All);
    Invoke(&PunchScreenEnable::AnimEnable, kAliveDelay);
    anim.SetBool("isStyleOne", true);
}

void PunchScreenEnable::OnDisable() {
    // Also runs while the scene is torn down, when the partners may already be gone.
    if (AnimationControl* control = animControl.Get()) control->isInMenu = false;
    if (Rigidbody* body = pelvis.Get()) body->SetConstraints(Freeze::PositionX);
}

}  // namespace rb
