#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class RobotsDeath;

/// Re-activates the player's breakable groups whenever it is enabled.
class PlayerEnablePart : public ComponentOf<PlayerEnablePart> {
  public:
    static constexpr const char* kTypeName = "PlayerEnablePart";

    /// The scene's referee, looked up when created.
    Ref<RobotsDeath> robotsDeath;

    /// Looks up `robotsDeath`.
    void OnCreate() override;
    /// Activates every entry of `playerFinishParts`.
    void OnEnable() override;
};

}  // namespace rb
