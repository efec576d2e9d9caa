#include "fight/FrictionControl.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void FrictionControl::LeftMain() {}
void FrictionControl::RightMain() {}
void FrictionControl::SetDefaultFriction() {}
void FrictionControl::SetZeroFriction() {}
void FrictionControl::VisitFields(FieldVisitor& /*v*/) {}

}  // namespace rb
