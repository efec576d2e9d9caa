#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Animator;
class Joystick;

/// Turns the pointer and the joystick into the player's walking and guarding.
class ActionManager : public ComponentOf<ActionManager> {
  public:
    static constexpr const char* kTypeName = "ActionManager";

    /// The on-screen joystick.
    Ref<Joystick> joystick;
    /// The player robot's animator.
    Ref<Animator> anim;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Sets walking and guarding.
    void OnFrame() override;
};

}  // namespace rb
