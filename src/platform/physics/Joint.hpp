#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace rb {

class Rigidbody;

/// A configurable joint from the body on its own object to `connectedBody` (or to a fixed point
/// of the world when that is not set): the three linear axes are locked at the anchor, the three
/// angular axes are free and driven by servo motors toward a target rotation (the active ragdoll
/// chases its animated twin this way).
///
/// Frames. The joint frame sits at `anchor` on this body, turned so that its x axis is `axis`
/// and its y axis is `secondaryAxis` (made perpendicular); the connected body's frame is the
/// same frame as seen from the connected body when the joint is first built (in OnEnable, or
/// later once both bodies are in the world). That rest pose is kept for the joint's life: when
/// the joint is built again (after it or either body was disabled and enabled, or a frame
/// setting changed) it reuses it, whatever pose the bodies are in; only SetConnectedBody
/// measures it anew. A joint to the world keeps its rest rotation and fixes its anchor where the
/// body stands when built. SetTargetRotation(q) drives this body so that its rotation relative
/// to the connected body becomes  start · J · q⁻¹ · J⁻¹  (start: the relative rotation at the
/// first build, J: the joint frame's rotation). With the default axes, the target
/// q = targetLocal⁻¹ · startLocal drives the body's local rotation to targetLocal.
///
/// The motors measure the rotation as three Euler angles in `rotateOrder`; the middle axis of
/// that order must stay away from ±90°, so choose the order per joint so that the axis with the
/// smallest range of motion is in the middle.
class Joint final : public ComponentOf<Joint> {
  public:
    static constexpr const char* kTypeName = "Joint";

    Joint() = default;
    Joint(const Joint&) = default;
    ~Joint() override;

    /// Scene fields: "connectedBody", "anchor", "axis", "secondaryAxis", "rotateOrder",
    /// "motorStrength", "motorSpeed", "motorStiffness", "enableCollision".
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The other body, or nullptr for a joint to the world. Changing it rebuilds the joint and
    /// takes the rest pose anew from the bodies' poses at that build.
    Rigidbody* ConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    /// True when a connected body was set and has since been destroyed; such a joint is not
    /// built (it does not fall back to the world).
    bool ConnectedBodyLost() const { return connectedBody_.IsStale(); }

    /// The target rotation in the joint frame (see the class comment); identity by default.
    /// Cheap; meant to be set every frame or step.
    Quat TargetRotation() const { return target_; }
    void SetTargetRotation(Quat q);
    /// The rotation that, set as target, would hold the present pose; identity while the joint
    /// is not built. Quat::Angle(TargetRotation(), CurrentRotation()) is the tracking error.
    Quat CurrentRotation() const;
    /// True while the joint's constraint is in the world.
    bool IsBuilt() const;

    /// Anchor on this body, in this object's local units.
    Vec3 Anchor() const { return anchor_; }
    void SetAnchor(Vec3 a);
    /// Joint frame axes in this object's local space.
    Vec3 Axis() const { return axis_; }
    Vec3 SecondaryAxis() const { return secondaryAxis_; }
    void SetAxes(Vec3 axis, Vec3 secondaryAxis);
    /// Euler order of the motors: "XYZ" (default), "XZY", "YXZ", "YZX", "ZXY" or "ZYX". An
    /// unknown order is reported on the error log when the joint is built, and "XYZ" is used.
    const std::string& RotateOrder() const { return rotateOrder_; }
    void SetRotateOrder(std::string order);
    /// Largest torque each motor may apply, in newton-metres (100 by default). Scale it to the
    /// limb's inertia.
    float MotorStrength() const { return motorStrength_; }
    void SetMotorStrength(float newtonMetres);
    /// Fastest turn of each motor toward its target, in degrees per second (1440 by default).
    float MotorSpeed() const { return motorSpeed_; }
    void SetMotorSpeed(float degreesPerSecond);
    /// Share of the remaining error each motor tries to remove per step, 0..1 (0.9 by default).
    /// Lower is softer and slower; the motor's own damping follows from it.
    float MotorStiffness() const { return motorStiffness_; }
    void SetMotorStiffness(float share);
    /// Whether the two joined bodies collide with each other (false by default).
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    /// Grows when a setting that needs a rebuild changes (frames, order, bodies, collision).
    std::uint32_t Version() const { return version_; }
    /// Grows when a motor setting changes.
    std::uint32_t MotorVersion() const { return motorVersion_; }

    // Engine bookkeeping.
    detail::PhysicsLink<detail::JointSlot> link_;
    detail::JointRest rest_;

  private:
    Ref<Rigidbody> connectedBody_;
    Vec3 anchor_{};
    Vec3 axis_{1, 0, 0};
    Vec3 secondaryAxis_{0, 1, 0};
    std::string rotateOrder_ = "XYZ";
    float motorStrength_ = 100.0f;
    float motorSpeed_ = 1440.0f;
    float motorStiffness_ = 0.9f;
    bool enableCollision_ = false;
    Quat target_{};
    std::uint32_t version_ = 0;
    std::uint32_t motorVersion_ = 0;
};

}  // namespace rb
