#include "fight/EnemyGroundCheck.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void EnemyGroundCheck::OnTriggerEnter(Collider& /*other*/) {}
void EnemyGroundCheck::OnTriggerLeave(Collider& /*other*/) {}

}  // namespace rb
