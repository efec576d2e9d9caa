#include "fight/RobotsDeath.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void RobotsDeath::EnemyTakeDamage() {}
void RobotsDeath::PlayerGetDamage() {}
void RobotsDeath::EnemyCanTakeDamage() {}
void RobotsDeath::ShowWinEndScreen() {}
void RobotsDeath::ShowLoseEndScreen() {}
void RobotsDeath::VisitFields(FieldVisitor& /*v*/) {}
void RobotsDeath::OnCreate() {}
void RobotsDeath::OnStart() {}

}  // namespace rb
