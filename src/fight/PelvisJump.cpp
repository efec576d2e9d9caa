#include "fight/PelvisJump.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PelvisJump::Jump() {}
void PelvisJump::VisitFields(FieldVisitor& /*v*/) {}
void PelvisJump::OnCreate() {}
void PelvisJump::OnDestroy() {}

}  // namespace rb
