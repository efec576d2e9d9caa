#include "flow/InMenuEvent.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void InMenuEvent::VisitFields(FieldVisitor& /*v*/) {}
void InMenuEvent::OnCreate() {}
void InMenuEvent::OnDestroy() {}
void InMenuEvent::OnEnable() {}
void InMenuEvent::OnDisable() {}

}  // namespace rb
