#include "flow/PlayBtnEvents.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PlayBtnEvents::GameStart() {}
void PlayBtnEvents::AnimPrefs() {}
void PlayBtnEvents::VisitFields(FieldVisitor& /*v*/) {}
void PlayBtnEvents::OnCreate() {}
void PlayBtnEvents::OnDestroy() {}

}  // namespace rb
