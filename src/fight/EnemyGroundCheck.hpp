#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Collider;

/// Ground sensor: sets `EnemyJump::isCanJump` while a "ground" collider touches its trigger.
class EnemyGroundCheck : public ComponentOf<EnemyGroundCheck> {
  public:
    static constexpr const char* kTypeName = "EnemyGroundCheck";

    /// A "ground" collider allows jumping.
    void OnTriggerEnter(Collider& other) override;
    /// A "ground" collider leaving forbids it.
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace rb
