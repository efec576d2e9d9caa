#include "prototypes/PlatformShow.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PlatformShow::VisitFields(FieldVisitor& /*v*/) {}
void PlatformShow::OnFrame() {}
void PlatformShow::OnPointerDrag(const PointerEvent& /*event*/) {}
void PlatformShow::OnPointerClick(const PointerEvent& /*event*/) {}

}  // namespace rb
