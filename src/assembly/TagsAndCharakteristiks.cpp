#include "assembly/TagsAndCharakteristiks.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void TagsAndCharakteristiks::AddCharakteristics(const std::string& /*name*/) {}
void TagsAndCharakteristiks::MinusCharacterisitcs(const std::string& /*name*/) {}
void TagsAndCharakteristiks::VisitFields(FieldVisitor& /*v*/) {}
void TagsAndCharakteristiks::OnCreate() {}
void TagsAndCharakteristiks::OnDestroy() {}
void TagsAndCharakteristiks::OnEnable() {}

}  // namespace rb
