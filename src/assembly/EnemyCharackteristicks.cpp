/*
 * Defines the component's methods with empty bodies, so calling them changes no state.
 */
#include "assembly/EnemyCharackteristicks.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void EnemyCharackteristicks::ChangeCharckteristiks() {}
void EnemyCharackteristicks::VisitFields(FieldVisitor& /*v*/) {}
void EnemyCharackteristicks::OnCreate() {}
void EnemyCharackteristicks::OnDestroy() {}

}  // namespace rb
