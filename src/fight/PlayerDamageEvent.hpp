#pragma once

#include "platform/core/Callback.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Collider;
class LocationChange;

/// Hit sensor on the player: raises `OnPlayerTakeDamage` when a player part enters its trigger.
class PlayerDamageEvent : public ComponentOf<PlayerDamageEvent> {
  public:
    static constexpr const char* kTypeName = "PlayerDamageEvent";

    /// Raised for every player part entering the trigger.
    Callback OnPlayerTakeDamage;
    /// The scene's location chooser, looked up when created.
    Ref<LocationChange> locationChange;

    /// Looks up `locationChange`.
    void OnCreate() override;
    /// Raises the hit unless on a tower level.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rb
