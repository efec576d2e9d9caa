#include "fight/AnimationControl.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

void AnimationControl::AnimEnable() {}
void AnimationControl::AnimDisable() {}
void AnimationControl::PlayerPlaceOnMainScreen() {}

// Each style operation leaves exactly its own style set on the player's animator.
void AnimationControl::FirstPunch() {
    AnimationDisable();
    anim->SetBool("isStyleOne", true);
}

void AnimationControl::SecondPunch() {
    AnimationDisable();
    anim->SetBool("isStyleTwo", true);
}

void AnimationControl::ThirdPunch() {
    AnimationDisable();
    anim->SetBool("isStyleThree", true);
}

void AnimationControl::FoursPunch() {
    AnimationDisable();
    anim->SetBool("isStyleFour", true);
}

void AnimationControl::AnimationDisable() {
    anim->SetBool("isStyleOne", false);
    anim->SetBool("isStyleTwo", false);
    anim->SetBool("isStyleThree", false);
    anim->SetBool("isStyleFour", false);
}

void AnimationControl::FightDisable() {}
void AnimationControl::VisitFields(FieldVisitor& /*v*/) {}
void AnimationControl::OnCreate() {}
void AnimationControl::OnDestroy() {}
void AnimationControl::OnStart() {}
void AnimationControl::OnFrame() {}

}  // namespace rb
