#pragma once

#include "platform/core/Component.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace rb {

/// A shared friction material, placed on any scene object (active or not) and referenced by
/// colliders through their "material" field or Collider::SetMaterial. Changes to its values take
/// effect from the next physics step on every collider that uses it.
class PhysicsMaterial : public ComponentOf<PhysicsMaterial> {
  public:
    static constexpr const char* kTypeName = "PhysicsMaterial";

    /// Friction while sliding (0.6 by default); the engine's one friction coefficient.
    float dynamicFriction = 0.6f;
    /// Friction at rest (0.6 by default); kept for tools, not used by the engine.
    float staticFriction = 0.6f;
    /// 0 (no bounce, default) to 1 (elastic).
    float bounciness = 0.0f;
    /// CombineRule as a number: 0 average (default), 1 minimum, 2 multiply, 3 maximum. Other
    /// values are taken as the nearest valid one.
    int frictionCombine = 0;
    int bounceCombine = 0;

    /// Scene fields: the five values above, by the same names.
    void VisitFields(FieldVisitor& v) override;
    /// The values, with the combine rules clamped into range.
    PhysicsMaterialValues Values() const;
};

}  // namespace rb
