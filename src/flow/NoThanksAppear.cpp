#include "flow/NoThanksAppear.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void NoThanksAppear::NoThanksAppearBtn() {}
void NoThanksAppear::VisitFields(FieldVisitor& /*v*/) {}
void NoThanksAppear::OnEnable() {}
void NoThanksAppear::OnDisable() {}

}  // namespace rb
