/*
 * Places nothing itself: creation, enabling and disabling run empty bodies.
 */
#include "flow/PlaceEnemyOnStart.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PlaceEnemyOnStart::VisitFields(FieldVisitor& /*v*/) {}
void PlaceEnemyOnStart::OnCreate() {}
void PlaceEnemyOnStart::OnEnable() {}
void PlaceEnemyOnStart::OnDisable() {}

}  // namespace rb
