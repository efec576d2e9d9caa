/*
 * Enter and leave events share one helper, which passes only contacts with "ground" colliders on
 * to PelvisJump's jump flag and does nothing while no PelvisJump exists.
 */
#include "fight/GroundCheck.hpp"

#include "fight/PelvisJump.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"

namespace rb {
namespace {

void SetGrounded(const Collider& other, bool grounded) {
    if (!other.Owner().CompareTag("ground")) return;
    if (PelvisJump* jump = PelvisJump::singletone) jump->isCanJump = grounded;
}

}  // namespace

void GroundCheck::OnTriggerEnter(Collider& other) {
    SetGrounded(other, true);
}

void GroundCheck::OnTriggerLeave(Collider& other) {
    SetGrounded(other, false);
}

}  // namespace rb
