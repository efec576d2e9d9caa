#pragma once

#include "platform/core/Callback.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Collider;

/// Hit sensor on the player: raises `OnPlayerTakeDamage` when a player part enters its trigger.
class PlayerDamageEvent : public ComponentOf<PlayerDamageEvent> {
  public:
    static constexpr const char* kTypeName = "PlayerDamageEvent";

    /// Raised for every player part entering the trigger.
    Callback OnPlayerTakeDamage;

    /// Raises the hit. On a tower level `LocationChange` disables the sensor, so no contact
    /// counts there.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rb
