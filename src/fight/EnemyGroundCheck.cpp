#include "fight/EnemyGroundCheck.hpp"

#include "fight/EnemyJump.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"

namespace rb {
namespace {

void SetGrounded(const Collider& other, bool grounded) {
    if (!other.Owner().CompareTag("ground")) return;
    if (EnemyJump* jump = EnemyJump::singletone) jump->isCanJump = grounded;
}

}  // namespace

void EnemyGroundCheck::OnTriggerEnter(Collider& other) {
    SetGrounded(other, true);
}

void EnemyGroundCheck::OnTriggerLeave(Collider& other) {
    SetGrounded(other, false);
}

}  // namespace rb
