#include "assembly/PlayerEnablePart.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void PlayerEnablePart::OnCreate() {}
void PlayerEnablePart::OnEnable() {}

}  // namespace rb
