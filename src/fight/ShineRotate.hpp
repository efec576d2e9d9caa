#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Turns a decorative shine by 1 degree per frame.
class ShineRotate : public ComponentOf<ShineRotate> {
  public:
    static constexpr const char* kTypeName = "ShineRotate";

    /// Turns the shine.
    void OnFrame() override;
};

}  // namespace rb
