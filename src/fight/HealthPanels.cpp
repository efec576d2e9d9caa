#include "fight/HealthPanels.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void HealthPanels::HealtRestart() {}
void HealthPanels::VisitFields(FieldVisitor& /*v*/) {}
void HealthPanels::OnStart() {}
void HealthPanels::OnFrame() {}

}  // namespace rb
