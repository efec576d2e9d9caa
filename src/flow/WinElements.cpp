#include "flow/WinElements.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void WinElements::VictoryText() {}
void WinElements::FailedText() {}
void WinElements::VisitFields(FieldVisitor& /*v*/) {}
void WinElements::OnStart() {}
void WinElements::OnEnable() {}

}  // namespace rb
