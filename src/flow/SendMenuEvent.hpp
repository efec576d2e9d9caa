#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Reports the menu each time its object is shown and puts the fight animation into menu mode
/// meanwhile.
class SendMenuEvent : public ComponentOf<SendMenuEvent> {
  public:
    static constexpr const char* kTypeName = "SendMenuEvent";

    /// Sends the menu event, then sets `AnimationControl::isInMenu`.
    void OnEnable() override;
    /// Clears `AnimationControl::isInMenu`, ignoring any failure.
    void OnDisable() override;
};

}  // namespace rb
