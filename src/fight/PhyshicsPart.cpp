#include "fight/PhyshicsPart.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PhyshicsPart::VisitFields(FieldVisitor& /*v*/) {}
void PhyshicsPart::OnStart() {}
void PhyshicsPart::OnFrame() {}

}  // namespace rb
