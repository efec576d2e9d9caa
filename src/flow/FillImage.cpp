#include "flow/FillImage.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void FillImage::VisitFields(FieldVisitor& /*v*/) {}
void FillImage::OnEnable() {}
void FillImage::OnFrame() {}

}  // namespace rb
