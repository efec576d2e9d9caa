#include "fight/ActionManager.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void ActionManager::VisitFields(FieldVisitor& /*v*/) {}
void ActionManager::OnFrame() {}

}  // namespace rb
