/*
 * Filters trigger contacts by the other object's "EnemyPart" tag and raises the damage callback.
 */
#include "fight/PartDestroy.hpp"

#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"

namespace rb {

void PartDestroy::OnTriggerEnter(Collider& other) {
    if (!other.Owner().CompareTag("EnemyPart")) return;
    OnEnemyTakeDamage.Raise();
}

}  // namespace rb
