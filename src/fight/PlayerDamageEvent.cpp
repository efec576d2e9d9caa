#include "fight/PlayerDamageEvent.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PlayerDamageEvent::OnCreate() {}
void PlayerDamageEvent::OnTriggerEnter(Collider& /*other*/) {}

}  // namespace rb
