#include "assembly/ObjectTranslate.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void ObjectTranslate::VisitFields(FieldVisitor& /*v*/) {}
void ObjectTranslate::OnCreate() {}
void ObjectTranslate::OnStart() {}
void ObjectTranslate::OnPointerDown(const PointerEvent& /*event*/) {}
void ObjectTranslate::OnPointerUp(const PointerEvent& /*event*/) {}

}  // namespace rb
