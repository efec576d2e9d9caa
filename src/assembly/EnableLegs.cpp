#include "assembly/EnableLegs.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void EnableLegs::DisableArms() {}
void EnableLegs::EnableArms() {}
void EnableLegs::VisitFields(FieldVisitor& /*v*/) {}
void EnableLegs::OnCreate() {}
void EnableLegs::OnDestroy() {}
void EnableLegs::OnDisable() {}

}  // namespace rb
