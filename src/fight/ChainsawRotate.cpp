#include "fight/ChainsawRotate.hpp"

#include <cmath>

#include "platform/core/Scene.hpp"

namespace rb {
namespace {

// Blade speed in degrees per second of game time.
constexpr float kDegreesPerSecond = 600.0f;

}  // namespace

// The angle is taken from the object at start, so the scene has nothing to set.
void ChainsawRotate::VisitFields(FieldVisitor& /*v*/) {}

void ChainsawRotate::OnStart() {
    rotateAngle = GetTransform().LocalEulerAngles().z;
}

void ChainsawRotate::OnFrame() {
    GetTransform().SetLocalEulerAngles({rotateAngle, 90.0f, -90.0f});
    const float step = kDegreesPerSecond * static_cast<float>(GetScene().GetClock().DeltaTime());
    // Kept within one turn: the same pose, and a single-precision angle that grew for hours
    // would lose the small per-frame steps.
    rotateAngle = std::fmod(rotateAngle + step, 360.0f);
}

}  // namespace rb
