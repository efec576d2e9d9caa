#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Math.hpp"

namespace rb {

class Collider;
class Rigidbody;
class SceneObject;
class PhysicsWorld;

/// How Rigidbody::AddForce and AddTorque apply their argument.
///
/// The game's "force over one step" and "continuous force" are both `Force`: the force acts
/// for exactly the next physics step (0.02 s) and changes the velocity by F·dt/m; a force that
/// should keep pushing is added again every step.
enum class ForceMode {
    /// Newtons (or newton-metres for torque), applied over the next physics step: Δv = F·dt/m.
    Force,
    /// Metres per second squared, applied over the next physics step whatever the mass: Δv = a·dt.
    Acceleration,
    /// Newton-seconds, applied at once: Δv = J/m.
    Impulse,
    /// Metres per second, applied at once whatever the mass: Δv = v.
    VelocityChange,
};

/// Axes of a Rigidbody that the solver keeps still, in world axes. Combine with | and &.
enum class Freeze : std::uint8_t {
    None = 0,
    PositionX = 1,
    PositionY = 2,
    PositionZ = 4,
    RotationX = 8,
    RotationY = 16,
    RotationZ = 32,
    Position = 7,
    Rotation = 56,
    All = 63,
};

constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Freeze operator&(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// True when every axis of `axes` is frozen in `set`.
constexpr bool HasFreeze(Freeze set, Freeze axes) {
    return (set & axes) == axes;
}

/// How the friction (or bounciness) of two touching colliders combines into one value. When the
/// two materials ask for different rules, the later one in this list wins.
enum class CombineRule { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

/// Surface values of a collider: friction coefficients (no unit, 0 = ice) and bounciness
/// (0 = no bounce, 1 = elastic). The physics engine uses one friction coefficient per contact,
/// the dynamic one; `staticFriction` is kept with the material for tools and later use.
struct PhysicsMaterialValues {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    CombineRule frictionCombine = CombineRule::Average;
    CombineRule bounceCombine = CombineRule::Average;
    friend bool operator==(const PhysicsMaterialValues&, const PhysicsMaterialValues&) = default;
};

/// The nearest collider a ray cast met. The pointers stay valid until the end of the frame.
struct RaycastHit {
    /// The collider hit (a child collider of a compound body names itself, not the body).
    Collider* collider = nullptr;
    /// The object that carries the collider.
    SceneObject* object = nullptr;
    /// The body the collider belongs to, or nullptr for a static collider.
    Rigidbody* body = nullptr;
    /// World point where the ray met the collider's surface.
    Vec3 point;
    /// Surface normal at that point, unit length, facing the ray's origin.
    Vec3 normal;
    /// Distance from the ray's origin to point, in world units.
    float distance = 0;
};

namespace detail {

struct BodySlot;
struct ColliderSlot;
struct JointSlot;

/// A component's registration with a physics world. Copying (cloning a component) gives an
/// empty link, so a copy registers on its own. It knows when its world is gone, so a component
/// that outlives its world never touches it.
template <class Slot>
struct PhysicsLink {
    PhysicsWorld* world = nullptr;
    std::weak_ptr<char> worldLife;
    Slot* slot = nullptr;

    PhysicsLink() = default;
    PhysicsLink(const PhysicsLink&) {}
    PhysicsLink& operator=(const PhysicsLink&) { return *this; }
    /// The world while it lives and this component is registered with it, else nullptr.
    PhysicsWorld* Live() const { return (world && slot && !worldLife.expired()) ? world : nullptr; }
    void Clear() {
        world = nullptr;
        worldLife.reset();
        slot = nullptr;
    }
};

/// The rest pose a joint measured at its first build: its body's pose in the connected body's
/// frame (for a joint to the world only the world rotation counts). Rebuilding the joint reuses
/// it, so hiding and showing either body does not move the joint's zero. Copying (cloning a
/// component) gives an unmeasured one, so a copy measures its own at its first build.
struct JointRest {
    bool measured = false;
    Vec3 position;
    Quat rotation;

    JointRest() = default;
    JointRest(const JointRest&) {}
    JointRest& operator=(const JointRest&) { return *this; }
};

}  // namespace detail
}  // namespace rb
