#include "prototypes/RobberPizza.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void RobberPizza::VisitFields(FieldVisitor& /*v*/) {}
void RobberPizza::OnStart() {}
void RobberPizza::OnFrame() {}
void RobberPizza::OnTriggerEnter(Collider& /*other*/) {}

}  // namespace rb
