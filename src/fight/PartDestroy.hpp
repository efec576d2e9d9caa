#pragma once

#include "platform/core/Callback.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Collider;
class LocationChange;

/// Hit sensor on the enemy: raises `OnEnemyTakeDamage` when an enemy part enters its trigger.
class PartDestroy : public ComponentOf<PartDestroy> {
  public:
    static constexpr const char* kTypeName = "PartDestroy";

    /// Raised for every enemy part entering the trigger.
    Callback OnEnemyTakeDamage;
    /// The scene's location chooser, looked up when created.
    Ref<LocationChange> locationChange;

    /// Looks up `locationChange`.
    void OnCreate() override;
    /// Raises the hit unless on a tower level.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rb
