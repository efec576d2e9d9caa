#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Makes the enemy robot hop every 2 seconds on spring legs while it stands on the ground.
class EnemyJump : public ComponentOf<EnemyJump> {
  public:
    static constexpr const char* kTypeName = "EnemyJump";

    /// The scene's one EnemyJump; set when created, cleared when destroyed.
    static inline EnemyJump* singletone = nullptr;

    /// True while the robot's ground sensor touches the ground.
    bool isCanJump = true;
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
