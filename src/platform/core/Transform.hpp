#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.hpp"

namespace rb {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent, with the world pose
/// derived on demand. Children are kept in order. Re-parenting goes through SceneObject so the
/// lifecycle follows the change of active-in-hierarchy.
///
/// The world position, rotation and scale are cached: a deep object asks its parents many times
/// per step, and each ask used to walk the whole chain again. The cached values come from the
/// same arithmetic as a fresh walk, so they are bit for bit what the walk would give. Any local
/// change or re-parenting drops the caches of the object and everything below it.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Edited();
    }
    Quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quat r) {
        localRotation_ = r.Normalized();
        Edited();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Edited();
    }
    /// Local rotation as Euler angles in degrees (see Quat for the order).
    Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
    void SetLocalEulerAngles(Vec3 deg) {
        localRotation_ = Quat::Euler(deg);
        Edited();
    }

    /// World position.
    Vec3 Position() const;
    /// Moves the object so its world position is p.
    void SetPosition(Vec3 p);
    /// World rotation.
    Quat Rotation() const;
    void SetRotation(Quat r);
    Vec3 EulerAngles() const { return Rotation().ToEuler(); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
    /// World scale, ignoring any shear from rotated non-uniform parents.
    Vec3 LossyScale() const;
    /// Sets world position and rotation together.
    void SetPositionAndRotation(Vec3 p, Quat r);
    /// Local-to-world matrix.
    Mat4 LocalToWorld() const;

    /// A point or direction from this object's local space to world space and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
    Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }

    /// The parent's transform, or nullptr at the root.
    Transform* Parent() const { return parent_; }
    SceneObject& Owner() const { return *owner_; }
    /// Children in order.
    const std::vector<SceneObject*>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    /// Child i; i must be below ChildCount().
    SceneObject& Child(std::size_t i) const { return *children_.at(i); }
    /// True when this is other or below it.
    bool IsBelow(const Transform& other) const;
    /// Changes each time the local position, rotation or scale is set (whether or not the
    /// value differs): equal counts mean the local pose is the one seen before.
    std::uint32_t LocalVersion() const { return localVersion_; }

  private:
    friend class SceneObject;
    friend class Scene;
    enum : unsigned char { kPosition = 1, kRotation = 2, kScale = 4 };
    /// Drops the cached world pose here and below. A node with nothing cached has nothing
    /// cached below it either (a child's cache is only filled after its parent's), so the walk
    /// stops there.
    void Invalidate();
    void Edited() {
        ++localVersion_;
        Invalidate();
    }
    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable unsigned char cached_ = 0;
    std::uint32_t localVersion_ = 0;
};

}  // namespace rb
