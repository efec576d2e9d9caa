/*
 * Stores radius, height and axis unchecked and corrects them only in Shape, so the getters may
 * return values the geometry doesn't use.
 */
#include "platform/physics/CapsuleCollider.hpp"

#include <cmath>

namespace rb {

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("radius", radius_);
    v.Field("height", height_);
    v.Field("axis", axis_);
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = std::fabs(radius_);
    s.height = std::fabs(height_);
    // An axis of 3 or -1 becomes 1 here, giving a capsule along y.
    s.axis = (axis_ >= 0 && axis_ <= 2) ? axis_ : 1;
    return s;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetAxis(int axis) {
    axis_ = axis;
    ShapeChanged();
}

}  // namespace rb
