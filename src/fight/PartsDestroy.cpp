#include "fight/PartsDestroy.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PartsDestroy::MetalBurrelUnlock() {}
Routine PartsDestroy::Br() { co_return; }
void PartsDestroy::VisitFields(FieldVisitor& /*v*/) {}
void PartsDestroy::OnFrame() {}

}  // namespace rb
