/*
 * Keeps a box's edge lengths as given and turns them into magnitudes only in Shape, so a size of
 * -2 collides as 2.
 */
#include "platform/physics/BoxCollider.hpp"

#include <cmath>

namespace rb {

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("size", size_);
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = {std::fabs(size_.x), std::fabs(size_.y), std::fabs(size_.z)};
    return s;
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = size;
    ShapeChanged();
}

}  // namespace rb
