#pragma once

#include "platform/core/Callback.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Collider;

/// Hit sensor on the enemy: raises `OnEnemyTakeDamage` when an enemy part enters its trigger.
class PartDestroy : public ComponentOf<PartDestroy> {
  public:
    static constexpr const char* kTypeName = "PartDestroy";

    /// Raised for every enemy part entering the trigger.
    Callback OnEnemyTakeDamage;

    /// Raises the hit. On a tower level `LocationChange` disables the sensor, so no contact
    /// counts there.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rb
