/*
 * Both trigger events go through one helper, which ignores colliders not tagged "ground" and does
 * nothing while no EnemyJump exists; otherwise it writes the flag that gates the enemy's hops.
 */
#include "fight/EnemyGroundCheck.hpp"

#include "fight/EnemyJump.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"

namespace rb {
namespace {

void SetEnemyGrounded(const Collider& other, bool grounded) {
    if (!other.Owner().CompareTag("ground")) return;
    if (EnemyJump* jump = EnemyJump::singletone) jump->isCanJump = grounded;
}

}  // namespace

void EnemyGroundCheck::OnTriggerEnter(Collider& other) {
    SetEnemyGrounded(other, true);
}

void EnemyGroundCheck::OnTriggerLeave(Collider& other) {
    SetEnemyGrounded(other, false);
}

}  // namespace rb
