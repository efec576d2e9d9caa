/*
 * Each method here has an empty body and leaves the component's fields untouched.
 */
#include "assembly/EnemyCustomize.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void EnemyCustomize::ChangePart() {}
void EnemyCustomize::VisitFields(FieldVisitor& /*v*/) {}
void EnemyCustomize::OnStart() {}

}  // namespace rb
