#include "ads/PunchesElementsEnable.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PunchesElementsEnable::EnablePunch(int /*number*/, const std::string& /*phrase*/) {}
void PunchesElementsEnable::DisableBtn() {}
void PunchesElementsEnable::VisitFields(FieldVisitor& /*v*/) {}
void PunchesElementsEnable::OnEnable() {}
void PunchesElementsEnable::OnDisable() {}

}  // namespace rb
