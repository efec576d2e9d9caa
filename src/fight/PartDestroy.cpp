#include "fight/PartDestroy.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PartDestroy::OnCreate() {}
void PartDestroy::OnTriggerEnter(Collider& /*other*/) {}

}  // namespace rb
