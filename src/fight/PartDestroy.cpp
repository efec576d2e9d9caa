#include "fight/PartDestroy.hpp"

#include "flow/LocationChange.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"

namespace rb {

void PartDestroy::OnCreate() {
    locationChange = GetScene().Find<LocationChange>();
}

void PartDestroy::OnTriggerEnter(Collider& other) {
    if (const LocationChange* location = locationChange.Get(); location && location->isTowerLevel)
        return;
    if (!other.Owner().CompareTag("EnemyPart")) return;
    OnEnemyTakeDamage.Raise();
}

}  // namespace rb
