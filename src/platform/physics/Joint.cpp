/*
 * Registers a joint with the scene's physics world while enabled and keeps its settings under two
 * counters. Frame, order, body and collision setters raise the version, which calls for a rebuild;
 * motor setters raise only the motor version. The target rotation raises neither, so it can change
 * every step without a rebuild. Questions about the live constraint go to the world through the
 * link.
 */
#include "platform/physics/Joint.hpp"

#include <algorithm>

#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {

Joint::~Joint() {
    if (PhysicsWorld* w = link_.Live()) w->RemoveJoint(*this);
}

void Joint::VisitFields(FieldVisitor& v) {
    v.Field("connectedBody", connectedBody_);
    v.Field("anchor", anchor_);
    v.Field("axis", axis_);
    v.Field("secondaryAxis", secondaryAxis_);
    v.Field("rotateOrder", rotateOrder_);
    v.Field("motorStrength", motorStrength_);
    v.Field("motorSpeed", motorSpeed_);
    v.Field("motorStiffness", motorStiffness_);
    v.Field("enableCollision", enableCollision_);
}

void Joint::OnEnable() {
    GetScene().System<PhysicsWorld>().AddJoint(*this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* w = link_.Live()) w->RemoveJoint(*this);
}

Rigidbody* Joint::ConnectedBody() const {
    return connectedBody_.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_.Set(body);
    // Drops the rest pose so the next build measures it against the new body; the other setters
    // keep it.
    rest_.measured = false;
    ++version_;
}

void Joint::SetTargetRotation(Quat q) {
    target_ = q.Normalized();
}

Quat Joint::CurrentRotation() const {
    if (PhysicsWorld* w = link_.Live()) return w->JointCurrentRotation(*this);
    return Quat{};
}

bool Joint::IsBuilt() const {
    PhysicsWorld* w = link_.Live();
    return w && w->JointBuilt(*this);
}

void Joint::SetAnchor(Vec3 a) {
    anchor_ = a;
    ++version_;
}

void Joint::SetAxes(Vec3 axis, Vec3 secondaryAxis) {
    axis_ = axis;
    secondaryAxis_ = secondaryAxis;
    ++version_;
}

void Joint::SetRotateOrder(std::string order) {
    // Stored unchecked; an unknown order shows up only when the joint is built.
    rotateOrder_ = std::move(order);
    ++version_;
}

void Joint::SetMotorStrength(float newtonMetres) {
    motorStrength_ = std::max(newtonMetres, 0.0f);
    ++motorVersion_;
}

void Joint::SetMotorSpeed(float degreesPerSecond) {
    motorSpeed_ = std::max(degreesPerSecond, 0.0f);
    ++motorVersion_;
}

void Joint::SetMotorStiffness(float share) {
    // A share of 1.5 is stored as 1 and -0.2 as 0.
    motorStiffness_ = Clamp(share, 0.0f, 1.0f);
    ++motorVersion_;
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    ++version_;
}

}  // namespace rb
