/*
 * Describes a sphere to the common collider code and reports a new radius through ShapeChanged.
 */
#include "platform/physics/SphereCollider.hpp"

#include <cmath>

namespace rb {

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("radius", radius_);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // A negative radius counts by its size: -0.5 gives 0.5.
    s.radius = std::fabs(radius_);
    return s;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

}  // namespace rb
