#pragma once

#include "platform/physics/Collider.hpp"

namespace rb {

/// A capsule collider about `center`: a cylinder of `radius` capped by two half spheres, `height`
/// long in total along `axis`. A height below twice the radius gives a sphere.
class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
  public:
    static constexpr const char* kTypeName = "CapsuleCollider";

    /// Scene fields: the common collider fields, "radius", "height" and "axis" (0 = x, 1 = y,
    /// 2 = z).
    void VisitFields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    /// Radius in the object's local units (0.5 by default).
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    /// Total height including the caps (2 by default).
    float Height() const { return height_; }
    void SetHeight(float height);
    /// Long axis: 0 = x, 1 = y (default), 2 = z; other values are taken as 1.
    int Axis() const { return axis_; }
    void SetAxis(int axis);

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
};

}  // namespace rb
