#include "prototypes/RopeCut.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void RopeCut::VisitFields(FieldVisitor& /*v*/) {}
void RopeCut::OnFrame() {}

}  // namespace rb
