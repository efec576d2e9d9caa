#include "fight/AnimationControl.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void AnimationControl::AnimEnable() {}
void AnimationControl::AnimDisable() {}
void AnimationControl::PlayerPlaceOnMainScreen() {}
void AnimationControl::FirstPunch() {}
void AnimationControl::SecondPunch() {}
void AnimationControl::ThirdPunch() {}
void AnimationControl::FoursPunch() {}
void AnimationControl::AnimationDisable() {}
void AnimationControl::FightDisable() {}
void AnimationControl::VisitFields(FieldVisitor& /*v*/) {}
void AnimationControl::OnCreate() {}
void AnimationControl::OnDestroy() {}
void AnimationControl::OnStart() {}
void AnimationControl::OnFrame() {}

}  // namespace rb
