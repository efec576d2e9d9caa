#include "fight/ChainsawRotate.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void ChainsawRotate::VisitFields(FieldVisitor& /*v*/) {}
void ChainsawRotate::OnStart() {}
void ChainsawRotate::OnFrame() {}

}  // namespace rb
