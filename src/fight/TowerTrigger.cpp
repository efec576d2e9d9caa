#include "fight/TowerTrigger.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void TowerTrigger::DeactiveWalking() {}
void TowerTrigger::VisitFields(FieldVisitor& /*v*/) {}
void TowerTrigger::OnCreate() {}
void TowerTrigger::OnTriggerEnter(Collider& /*other*/) {}

}  // namespace rb
