#include "flow/TutorLogic.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void TutorLogic::HandDeactive() {}
void TutorLogic::TutorDeactive() {}
void TutorLogic::VisitFields(FieldVisitor& /*v*/) {}
void TutorLogic::OnStart() {}
void TutorLogic::OnFrame() {}

}  // namespace rb
