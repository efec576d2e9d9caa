#pragma once

#include "platform/physics/Collider.hpp"

namespace rb {

/// A sphere collider of `radius` about `center`. Under a non-uniform scale the largest axis
/// scale applies.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
  public:
    static constexpr const char* kTypeName = "SphereCollider";

    /// Scene fields: the common collider fields and "radius".
    void VisitFields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    /// Radius in the object's local units (0.5 by default).
    float Radius() const { return radius_; }
    void SetRadius(float radius);

  private:
    float radius_ = 0.5f;
};

}  // namespace rb
