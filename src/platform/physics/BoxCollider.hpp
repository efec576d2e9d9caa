#pragma once

#include "platform/physics/Collider.hpp"

namespace rb {

/// A box collider: edge lengths `size` about `center`, aligned with its object's axes.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
  public:
    static constexpr const char* kTypeName = "BoxCollider";

    /// Scene fields: the common collider fields and "size".
    void VisitFields(FieldVisitor& v) override;
    ColliderShape Shape() const override;

    /// Full edge lengths in the object's local units (1, 1, 1 by default); negative values are
    /// taken as their magnitude.
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

  private:
    Vec3 size_{1, 1, 1};
};

}  // namespace rb
