#include "fight/PlayerDamageEvent.hpp"

#include "flow/LocationChange.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"

namespace rb {

void PlayerDamageEvent::OnCreate() {
    locationChange = GetScene().Find<LocationChange>();
}

void PlayerDamageEvent::OnTriggerEnter(Collider& other) {
    if (const LocationChange* location = locationChange.Get(); location && location->isTowerLevel)
        return;
    if (!other.Owner().CompareTag("PlayerPart")) return;
    OnPlayerTakeDamage.Raise();
}

}  // namespace rb
