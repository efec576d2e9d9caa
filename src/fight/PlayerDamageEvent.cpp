/*
 * Filters trigger contacts by the PlayerPart tag, so other colliders entering the sensor raise
 * nothing.
 */
#include "fight/PlayerDamageEvent.hpp"

#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"

namespace rb {

void PlayerDamageEvent::OnTriggerEnter(Collider& other) {
    if (!other.Owner().CompareTag("PlayerPart")) return;
    OnPlayerTakeDamage.Raise();
}

}  // namespace rb
