#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Spins a chainsaw blade at 600 degrees per second.
class ChainsawRotate : public ComponentOf<ChainsawRotate> {
  public:
    static constexpr const char* kTypeName = "ChainsawRotate";

    /// The blade's current angle in degrees.
    float rotateAngle = 0.0f;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Takes the blade's initial z angle.
    void OnStart() override;
    /// Turns the blade.
    void OnFrame() override;
};

}  // namespace rb
