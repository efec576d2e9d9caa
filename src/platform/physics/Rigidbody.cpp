/*
 * Keeps a body's settings and velocities in the component and passes changes on to the physics
 * world while the body is linked to one. OnEnable registers the body with the scene's world;
 * OnDisable or the destructor takes it out. Setters store the new value first and then tell the
 * world if link_.Live() returns one, so they also work on a body that is not enabled. Getters for
 * motion and pose ask the world first and fall back on the stored velocity or the object's
 * transform.
 */
#include "platform/physics/Rigidbody.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace rb {
namespace {

// The last three arguments name the flag that guards each component, so one helper serves linear
// and angular velocity alike. With only PositionY frozen, (1, 2, 3) becomes (1, 0, 3).
Vec3 MaskFrozen(Vec3 v, Freeze freeze, Freeze x, Freeze y, Freeze z) {
    if (HasFreeze(freeze, x)) v.x = 0;
    if (HasFreeze(freeze, y)) v.y = 0;
    if (HasFreeze(freeze, z)) v.z = 0;
    return v;
}

/// Scene files list the frozen axes as six booleans.
void VisitFreeze(FieldVisitor& v, const char* name, Freeze& set, Freeze axis) {
    // Starts from the current bit, so a field the visitor leaves untouched keeps its setting.
    bool on = HasFreeze(set, axis);
    v.Field(name, on);
    auto bits = static_cast<std::uint8_t>(set);
    // Changes this axis's bit alone, which lets the six calls in VisitFields share one freeze_.
    bits =
        on ? (bits | static_cast<std::uint8_t>(axis)) : (bits & ~static_cast<std::uint8_t>(axis));
    set = static_cast<Freeze>(bits);
}

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A value that is not a number would spoil the whole world: it is refused and reported.
bool Accept(const Rigidbody& body, Vec3 v, const char* what) {
    if (Finite(v)) return true;
    // A body without an owner has no path, so the message then shows an empty name.
    Log::Error(std::string("Rigidbody on '") + (body.owner_ ? body.Owner().Path() : "") +
               "': ignored a " + what + " that is not a number");
    return false;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // Covers a body destroyed while still registered; without it the world would be left with a
    // body whose component is gone.
    if (PhysicsWorld* w = link_.Live()) w->RemoveBody(*this);
}

void Rigidbody::VisitFields(FieldVisitor& v) {
    v.Field("mass", mass_);
    v.Field("drag", drag_);
    v.Field("angularDrag", angularDrag_);
    v.Field("useGravity", useGravity_);
    v.Field("isKinematic", isKinematic_);
    VisitFreeze(v, "freezePositionX", freeze_, Freeze::PositionX);
    VisitFreeze(v, "freezePositionY", freeze_, Freeze::PositionY);
    VisitFreeze(v, "freezePositionZ", freeze_, Freeze::PositionZ);
    VisitFreeze(v, "freezeRotationX", freeze_, Freeze::RotationX);
    VisitFreeze(v, "freezeRotationY", freeze_, Freeze::RotationY);
    VisitFreeze(v, "freezeRotationZ", freeze_, Freeze::RotationZ);
}

void Rigidbody::OnEnable() {
    GetScene().System<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = link_.Live()) w->RemoveBody(*this);
}

void Rigidbody::SetMass(float kg) {
    if (!std::isfinite(kg)) return;
    // Bullet takes a mass of 0 as a static body; the floor keeps a zero or negative argument from
    // becoming that.
    mass_ = std::max(kg, 1e-4f);
    if (PhysicsWorld* w = link_.Live()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag)) return;
    // A negative drag would make the factor 1 / (1 + drag · dt) larger than 1 and speed the body
    // up each step.
    drag_ = std::max(drag, 0.0f);
    if (PhysicsWorld* w = link_.Live()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = std::max(drag, 0.0f);
    if (PhysicsWorld* w = link_.Live()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (PhysicsWorld* w = link_.Live()) w->BodySettingsChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the mode it already has must not reach the lines below, which would stop a moving
    // body.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Either way the body starts from rest in its new mode.
    velocity_ = {};
    angularVelocity_ = {};
    if (PhysicsWorld* w = link_.Live()) w->BodyKinematicChanged(*this);
}

void Rigidbody::SetConstraints(Freeze axes) {
    freeze_ = axes;
    // Motion already stored along a newly frozen axis is dropped here, so a body outside a world
    // does not carry it in later.
    velocity_ =
        MaskFrozen(velocity_, freeze_, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ);
    angularVelocity_ = MaskFrozen(angularVelocity_, freeze_, Freeze::RotationX, Freeze::RotationY,
                                  Freeze::RotationZ);
    if (PhysicsWorld* w = link_.Live()) w->BodySettingsChanged(*this);
}

Vec3 Rigidbody::Velocity() const {
    // Forces and contacts change the velocity as the world steps, so the world's value comes
    // before the stored one.
    if (PhysicsWorld* w = link_.Live()) return w->BodyVelocity(*this);
    return velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!Accept(*this, v, "velocity")) return;
    // Masked before it is stored, so the field and the world receive the same vector.
    velocity_ = MaskFrozen(v, freeze_, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ);
    if (PhysicsWorld* w = link_.Live()) w->SetBodyVelocity(*this, velocity_);
}

Vec3 Rigidbody::AngularVelocity() const {
    if (PhysicsWorld* w = link_.Live()) return w->BodyAngularVelocity(*this);
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 av) {
    if (!Accept(*this, av, "angular velocity")) return;
    angularVelocity_ =
        MaskFrozen(av, freeze_, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ);
    if (PhysicsWorld* w = link_.Live()) w->SetBodyAngularVelocity(*this, angularVelocity_);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (!Accept(*this, force, "force")) return;
    // The last argument tells a push (false) from a turn (true, in AddTorque).
    if (PhysicsWorld* w = link_.Live()) w->AddBodyForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!Accept(*this, torque, "torque")) return;
    if (PhysicsWorld* w = link_.Live()) w->AddBodyForce(*this, torque, mode, true);
}

Vec3 Rigidbody::Position() const {
    if (PhysicsWorld* w = link_.Live()) return w->BodyPosition(*this);
    return owner_ ? GetTransform().Position() : Vec3{};
}

Quat Rigidbody::Rotation() const {
    if (PhysicsWorld* w = link_.Live()) return w->BodyRotation(*this);
    return owner_ ? GetTransform().Rotation() : Quat{};
}

void Rigidbody::SetPosition(Vec3 p) {
    if (!owner_ || !Accept(*this, p, "position")) return;
    // TeleportBody is given no pose, so the object has to stand in its new place before the call.
    GetTransform().SetPosition(p);
    if (PhysicsWorld* w = link_.Live()) w->TeleportBody(*this);
}

void Rigidbody::SetRotation(Quat r) {
    if (!owner_) return;
    GetTransform().SetRotation(r);
    if (PhysicsWorld* w = link_.Live()) w->TeleportBody(*this);
}

bool Rigidbody::IsSleeping() const {
    if (PhysicsWorld* w = link_.Live()) return w->BodySleeping(*this);
    return false;
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = link_.Live()) w->WakeBody(*this);
}

}  // namespace rb
