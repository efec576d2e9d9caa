#include "prototypes/RobberInCOL.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void RobberInCOL::VisitFields(FieldVisitor& /*v*/) {}
void RobberInCOL::OnTriggerEnter(Collider& /*other*/) {}
void RobberInCOL::OnFrame() {}

}  // namespace rb
