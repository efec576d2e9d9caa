#include "fight/PelvisDrag.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PelvisDrag::VisitFields(FieldVisitor& /*v*/) {}
void PelvisDrag::OnPhysicsStep() {}

}  // namespace rb
