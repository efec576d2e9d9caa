/*
 * Does nothing when enabled and lists no fields for scenes.
 */
#include "flow/LevelPanelShow.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void LevelPanelShow::VisitFields(FieldVisitor& /*v*/) {}
void LevelPanelShow::OnEnable() {}

}  // namespace rb
