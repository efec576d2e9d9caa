#pragma once

#include <vector>

#include "platform/physics/Collider.hpp"

namespace rb {

/// A convex collider: the convex hull of a point list in the object's local units. The points
/// come from the "points" field or SetPoints; when there are none, the world asks its mesh point
/// source (the object's render mesh, see PhysicsWorld::SetMeshPointSource) when it builds the
/// shape. May be added at run time, for instance to a cloned piece that should fall away; with
/// no points from anywhere it has no shape and touches nothing.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
  public:
    static constexpr const char* kTypeName = "MeshCollider";

    /// Scene fields: the common collider fields and "points".
    void VisitFields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    const std::vector<Vec3>& Points() const { return points_; }
    /// Replaces the points; the shape is rebuilt before the next step.
    void SetPoints(std::vector<Vec3> points);

  private:
    std::vector<Vec3> points_;
};

}  // namespace rb
