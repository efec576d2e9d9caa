#include "assembly/EnableSabers.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void EnableSabers::VisitFields(FieldVisitor& /*v*/) {}
void EnableSabers::OnEnable() {}

}  // namespace rb
