#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Makes the player robot hop every 2 seconds on spring legs while it stands on the ground.
class PelvisJump : public ComponentOf<PelvisJump> {
  public:
    static constexpr const char* kTypeName = "PelvisJump";

    /// The scene's one PelvisJump; set when created, cleared when destroyed.
    static inline PelvisJump* singletone = nullptr;

    /// True while the robot's ground sensor touches the ground.
    bool isCanJump = false;
    /// True when the robot wears spring legs.
    bool isSpring = false;

    /// Hops if allowed, then schedules itself again after 2 s.
    void Jump();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Points `singletone` here and schedules `Jump` after 1.5 s.
    void OnCreate() override;
    /// Clears `singletone` if it still points here.
    void OnDestroy() override;
};

}  // namespace rb
