/*
 * Keeps a convex collider's points and lends them to the shape description without copying.
 */
#include "platform/physics/MeshCollider.hpp"

namespace rb {

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v.Field("points", points_);
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexMesh;
    // Borrowed pointer: it dangles once this collider is destroyed.
    s.points = &points_;
    return s;
}

void MeshCollider::SetPoints(std::vector<Vec3> points) {
    points_ = std::move(points);
    ShapeChanged();
}

}  // namespace rb
