#include "assembly/PartsFlick.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PartsFlick::SwitchLines() {}
void PartsFlick::OutlineParts(const std::string& /*part*/) {}
void PartsFlick::VisitFields(FieldVisitor& /*v*/) {}
void PartsFlick::OnCreate() {}
void PartsFlick::OnEnable() {}
void PartsFlick::OnDisable() {}

}  // namespace rb
