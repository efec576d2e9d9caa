/*
 * Has empty lifecycle hooks, so creating, enabling or disabling it changes nothing here.
 */
#include "flow/LocationChange.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void LocationChange::VisitFields(FieldVisitor& /*v*/) {}
void LocationChange::OnCreate() {}
void LocationChange::OnEnable() {}
void LocationChange::OnDisable() {}

}  // namespace rb
