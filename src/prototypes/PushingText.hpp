#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Pulses its object's scale for ever.
class PushingText : public ComponentOf<PushingText> {
  public:
    static constexpr const char* kTypeName = "PushingText";

    /// Starts the scale tween.
    void OnStart() override;
};

}  // namespace rb
