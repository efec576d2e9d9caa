#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace rb {

class PhysicsMaterial;
class Rigidbody;

/// The geometry a collider describes, in its object's own units (the object's world scale is
/// applied when the engine builds the shape).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexMesh };
    Kind kind = Kind::Box;
    /// Box: full edge lengths.
    Vec3 size{1, 1, 1};
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule: total height including both caps, along `axis`.
    float height = 2.0f;
    /// Capsule axis: 0 = x, 1 = y, 2 = z.
    int axis = 1;
    /// Convex mesh points (the hull around them is used); nullptr or empty: none.
    const std::vector<Vec3>* points = nullptr;
};

/// Base of every collider. A collider belongs to the nearest Rigidbody on its object or above
/// it (a child collider of a compound body); with no body anywhere up it is static. Registered
/// with the world from OnEnable to OnDisable. A trigger collider does not push anything; it
/// reports the colliders it touches (see PhysicsWorld for the events).
class Collider : public Component {
  public:
    /// The class name a scene file uses for a reference to any collider ({"path": ...,
    /// "type": "BoxCollider"} or any other collider class; no instance is ever of this class).
    static constexpr const char* kTypeName = "Collider";

    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    /// Scene fields common to every collider: "isTrigger", "staticOnly", "center", "material" (a
    /// PhysicsMaterial component), and the inline material used when "material" is not set:
    /// "dynamicFriction", "staticFriction", "bounciness".
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Trigger flag; switchable at run time (the pair reports a leave if the change ends it).
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// A trigger that meets only colliders without a body (the ground, zones, walls): it never
    /// pairs with a moving body nor with a body's trigger, so nothing is tested for it there.
    /// No effect on a solid collider.
    bool StaticOnly() const { return staticOnly_; }
    void SetStaticOnly(bool staticOnly);
    /// Offset of the shape from the object's origin, in the object's local units.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);

    /// The shared material, or nullptr when the inline values apply. Swappable at any time: the
    /// new friction holds from the next physics step, for contacts already touching too.
    PhysicsMaterial* Material() const;
    void SetMaterial(PhysicsMaterial* material);
    /// The inline material (used while no shared material is set).
    const PhysicsMaterialValues& InlineMaterial() const { return inline_; }
    void SetInlineMaterial(const PhysicsMaterialValues& values) { inline_ = values; }
    /// The values that apply now: the shared material's, else the inline ones.
    PhysicsMaterialValues EffectiveMaterial() const;

    /// The body this collider belongs to now (nearest enabled Rigidbody on this object or up),
    /// or nullptr when it is static.
    Rigidbody* AttachedRigidbody() const;

    /// The collider's geometry.
    virtual ColliderShape Shape() const = 0;
    /// Grows whenever the geometry, centre, trigger or static-only flag changes (the world
    /// rebuilds then).
    std::uint32_t Version() const { return version_; }

    // Engine bookkeeping.
    detail::PhysicsLink<detail::ColliderSlot> link_;

  protected:
    /// Derived colliders call this when their geometry changes.
    void ShapeChanged() { ++version_; }

  private:
    bool isTrigger_ = false;
    bool staticOnly_ = false;
    Vec3 center_{};
    Ref<PhysicsMaterial> material_;
    PhysicsMaterialValues inline_;
    std::uint32_t version_ = 0;
};

}  // namespace rb
