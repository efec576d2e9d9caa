#include "fight/GroundCheck.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void GroundCheck::OnTriggerEnter(Collider& /*other*/) {}
void GroundCheck::OnTriggerLeave(Collider& /*other*/) {}

}  // namespace rb
