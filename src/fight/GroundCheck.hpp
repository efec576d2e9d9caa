#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Collider;

/// Ground sensor: sets `PelvisJump::isCanJump` while a "ground" collider touches its trigger.
class GroundCheck : public ComponentOf<GroundCheck> {
  public:
    static constexpr const char* kTypeName = "GroundCheck";

    /// A "ground" collider allows jumping.
    void OnTriggerEnter(Collider& other) override;
    /// A "ground" collider leaving forbids it.
    void OnTriggerLeave(Collider& other) override;
};

}  // namespace rb
