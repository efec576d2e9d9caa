#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Collider;
class PhysicsMaterial;

/// Switches two colliders between a gripping and a sliding friction material.
class FrictionControl : public ComponentOf<FrictionControl> {
  public:
    static constexpr const char* kTypeName = "FrictionControl";

    /// The left collider.
    Ref<Collider> left;
    /// The right collider.
    Ref<Collider> right;
    /// The sliding material.
    Ref<PhysicsMaterial> zeroFriction;
    /// The gripping material.
    Ref<PhysicsMaterial> defaultFriction;

    /// Left grips, right slides.
    void LeftMain();
    /// Left slides, right grips.
    void RightMain();
    /// Both grip.
    void SetDefaultFriction();
    /// Both slide.
    void SetZeroFriction();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace rb
