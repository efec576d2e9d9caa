#include "fight/PunchScreenEnable.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PunchScreenEnable::AnimEnable() {}
void PunchScreenEnable::VisitFields(FieldVisitor& /*v*/) {}
void PunchScreenEnable::OnCreate() {}
void PunchScreenEnable::OnEnable() {}
void PunchScreenEnable::OnDisable() {}

}  // namespace rb
