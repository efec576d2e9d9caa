#include "flow/SendMenuEvent.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void SendMenuEvent::OnEnable() {}
void SendMenuEvent::OnDisable() {}

}  // namespace rb
