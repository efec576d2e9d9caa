#include "fight/DisablePlayerHealthPanel.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void DisablePlayerHealthPanel::VisitFields(FieldVisitor& /*v*/) {}
void DisablePlayerHealthPanel::OnEnable() {}
void DisablePlayerHealthPanel::OnDisable() {}

}  // namespace rb
