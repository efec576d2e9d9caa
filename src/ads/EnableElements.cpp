#include "ads/EnableElements.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void EnableElements::DisableBnt() {}
void EnableElements::AdButtonAdd(SceneObject& /*card*/) {}
void EnableElements::VisitFields(FieldVisitor& /*v*/) {}
void EnableElements::OnCreate() {}
void EnableElements::OnEnable() {}
void EnableElements::OnDisable() {}

}  // namespace rb
