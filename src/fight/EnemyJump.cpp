#include "fight/EnemyJump.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void EnemyJump::Jump() {}
void EnemyJump::VisitFields(FieldVisitor& /*v*/) {}
void EnemyJump::OnCreate() {}
void EnemyJump::OnDestroy() {}

}  // namespace rb
