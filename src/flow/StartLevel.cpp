#include "flow/StartLevel.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void StartLevel::StartLvl() {}
void StartLevel::ReportVictory() {}
void StartLevel::ReportFailure() {}
void StartLevel::VisitFields(FieldVisitor& /*v*/) {}
void StartLevel::OnStart() {}
void StartLevel::OnFrame() {}

}  // namespace rb
