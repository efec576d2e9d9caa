#pragma once

#include "platform/core/Component.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace rb {

/// A rigid body on its object: the colliders on this object and on children without a body of
/// their own make up its shape. Its centre of mass is the object's origin.
///
/// In the world from OnEnable to OnDisable. A dynamic body moves its object after every physics
/// step; a kinematic body follows its object (move the object, the body comes along and pushes
/// dynamic bodies out of its way). Moving a dynamic body's object by hand moves the body there
/// at the next step or ray cast. Units: kilograms, metres, seconds; angular values in radians.
class Rigidbody final : public ComponentOf<Rigidbody> {
  public:
    static constexpr const char* kTypeName = "Rigidbody";

    Rigidbody() = default;
    Rigidbody(const Rigidbody&) = default;
    ~Rigidbody() override;

    /// Scene fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic",
    /// "freezePositionX" ... "freezePositionZ", "freezeRotationX" ... "freezeRotationZ".
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Mass in kilograms (1 by default). Values below 1e-4 are taken as 1e-4.
    float Mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear drag per second: each step the velocity is multiplied by 1 / (1 + drag · dt).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    /// Angular drag per second, applied like Drag to the angular velocity (0.05 by default).
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    /// Whether world gravity pulls this body (true by default).
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    /// Kinematic bodies are moved by their object, not by forces or gravity. Switchable at any
    /// time; a body switched to dynamic starts at rest where its object stands (a move made
    /// while kinematic leaves no velocity behind) and falls from the next step, one switched to
    /// kinematic stops where its object stands. Either switch clears the velocities.
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    /// Frozen axes in world space (none by default): a frozen position axis does not move, a
    /// frozen rotation axis does not turn, whatever forces, joints or contacts do.
    Freeze Constraints() const { return freeze_; }
    void SetConstraints(Freeze axes);

    /// Linear velocity in metres per second. Setting it on a frozen axis leaves that axis at 0.
    /// Before the body is in a world the value is kept and used when it enters.
    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    /// Angular velocity in radians per second about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);

    /// Pushes the body through its centre of mass (see ForceMode for the units and timing).
    /// Ignored on a kinematic body and on a body that is not in a world.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns the body about world axes (newton-metres for ForceMode::Force).
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    /// World position and rotation of the body (its object's while it is not in a world).
    Vec3 Position() const;
    Quat Rotation() const;
    /// Moves the object and its body at once, keeping the velocity.
    void SetPosition(Vec3 p);
    void SetRotation(Quat r);

    /// True while the engine has put the body to rest (it wakes when touched or pushed).
    bool IsSleeping() const;
    void WakeUp();
    /// True while the body is registered with a world.
    bool InWorld() const { return link_.Live() != nullptr; }

    // Engine bookkeeping.
    detail::PhysicsLink<detail::BodySlot> link_;

  private:
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Freeze freeze_ = Freeze::None;
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
    friend class PhysicsWorld;
};

}  // namespace rb
