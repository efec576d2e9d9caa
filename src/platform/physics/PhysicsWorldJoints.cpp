/*
 * Turns joint components into Bullet six-degree-of-freedom spring constraints and keeps their
 * motors aimed. AddJoint only registers a slot and marks the world dirty; BuildConstraint makes
 * the constraint later, once Resolve finds a slot without one. From then on UpdateJoints passes on
 * changed motor settings and target rotations, and JointCurrentRotation reads the pose back from
 * the constraint's frames. DropConstraint undoes a build but keeps the slot, so the joint can be
 * built again.
 */
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {

using namespace detail;

namespace {

// The match is exact and case-sensitive, so "xyz" fails. On failure out still becomes RO_XYZ,
// which lets the caller log and carry on.
bool ParseOrder(const std::string& s, RotateOrder& out) {
    static const std::pair<const char*, RotateOrder> kOrders[] = {{"XYZ", RO_XYZ}, {"XZY", RO_XZY},
                                                                  {"YXZ", RO_YXZ}, {"YZX", RO_YZX},
                                                                  {"ZXY", RO_ZXY}, {"ZYX", RO_ZYX}};
    for (auto& [name, order] : kOrders)
        if (s == name) {
            out = order;
            return true;
        }
    out = RO_XYZ;
    return false;
}

// The angles must be taken in the order the constraint was built with, since it measures its own
// angles that way.
btVector3 EulerOf(const btMatrix3x3& m, RotateOrder order) {
    btVector3 e(0, 0, 0);
    switch (order) {
        case RO_XYZ:
            btGeneric6DofSpring2Constraint::matrixToEulerXYZ(m, e);
            break;
        case RO_XZY:
            btGeneric6DofSpring2Constraint::matrixToEulerXZY(m, e);
            break;
        case RO_YXZ:
            btGeneric6DofSpring2Constraint::matrixToEulerYXZ(m, e);
            break;
        case RO_YZX:
            btGeneric6DofSpring2Constraint::matrixToEulerYZX(m, e);
            break;
        case RO_ZXY:
            btGeneric6DofSpring2Constraint::matrixToEulerZXY(m, e);
            break;
        case RO_ZYX:
            btGeneric6DofSpring2Constraint::matrixToEulerZYX(m, e);
            break;
    }
    return e;
}

/// The joint frame's rotation from its two axes (x = axis, y = secondary made perpendicular).
btMatrix3x3 JointBasis(Vec3 axis, Vec3 secondary) {
    if (!Finite(axis)) axis = {1, 0, 0};
    if (!Finite(secondary)) secondary = {0, 1, 0};
    Vec3 x = axis.Normalized();
    // A usable direction has length 1 after Normalized, so a length under 0.5 means there was no
    // direction to keep.
    if (x.Length() < 0.5f) x = {1, 0, 0};
    Vec3 y = secondary - x * Vec3::Dot(secondary, x);
    y = y.Normalized();
    // Nothing is left of a secondary axis parallel to x. With both at (0, 1, 0), x.y is 1, so the
    // trial is (0, 0, 1) and z comes out as (1, 0, 0).
    if (y.Length() < 0.5f) {
        Vec3 trial = std::fabs(x.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
        y = (trial - x * Vec3::Dot(trial, x)).Normalized();
    }
    Vec3 z = Vec3::Cross(x, y);
    // The constructor takes its elements row by row, so x, y and z end up as the columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

// Gives null unless the body is linked to a live world, not dead and already in the engine, so no
// constraint is attached to a body the engine doesn't hold.
BodySlot* PhysicsWorld::Impl::LiveSlot(const Rigidbody* r) {
    if (!r || !r->link_.Live()) return nullptr;
    BodySlot* s = r->link_.slot;
    return (s && !s->dead && s->inWorld) ? s : nullptr;
}

void PhysicsWorld::Impl::DropConstraint(JointSlot& j) {
    if (!j.c) return;
    // The engine keeps a raw pointer to the constraint, so it has to let go before the constraint
    // is destroyed.
    world.removeConstraint(j.c.get());
    j.c.reset();
    j.own = j.connected = nullptr;
    // A later constraint starts without a target; clearing this makes UpdateJoints send it even if
    // the rotation is unchanged.
    j.targetSent = false;
}

void PhysicsWorld::Impl::ApplyMotors(JointSlot& j) {
    const Joint& joint = *j.joint;
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5; only rotation is driven.
    for (int i = 3; i < 6; ++i) {
        j.c->enableMotor(i, true);
        j.c->setServo(i, true);
        j.c->setTargetVelocity(i, Sane(joint.MotorSpeed(), 0, 1e6f, 0) * kDegToRad);
        j.c->setMaxMotorForce(i, Sane(joint.MotorStrength(), 0, 1e9f, 0));
        // The share of the error a drive corrects per fixed step stays the same however many
        // parts the step is taken in.
        j.c->setParam(BT_CONSTRAINT_ERP,
                      PerPart(Sane(joint.MotorStiffness(), 0.01f, 1, 0.9f), substeps), i);
        j.c->setParam(BT_CONSTRAINT_STOP_ERP, PerPart(0.8f, substeps), i);
    }
    j.motorVersion = joint.MotorVersion();
}

void PhysicsWorld::Impl::BuildConstraint(JointSlot& j) {
    Joint& joint = *j.joint;
    Rigidbody* ownBody = joint.Owner().GetComponent<Rigidbody>();
    // A slot without a constraint comes back here on each Resolve, so the error is logged once per
    // slot.
    if (!ownBody && !j.reported) {
        j.reported = true;
        Log::Error("Joint on '" + joint.Owner().Path() + "' has no Rigidbody on its object");
    }
    BodySlot* own = LiveSlot(ownBody);
    // Returning early leaves j.c empty, and the next Resolve tries again.
    if (!own || joint.ConnectedBodyLost()) return;
    BodySlot* connected = nullptr;
    if (Rigidbody* other = joint.ConnectedBody()) {
        connected = LiveSlot(other);
        // A connected body that isn't live must not fall through to the branch below that ties the
        // joint to the world.
        if (!connected || connected == own) return;
    }
    if (!ParseOrder(joint.RotateOrder(), j.order))
        Log::Error("Joint on '" + joint.Owner().Path() + "': unknown rotate order '" +
                   joint.RotateOrder() + "', using XYZ");
    Vec3 anchor = Finite(joint.Anchor()) ? joint.Anchor() : Vec3{};
    // The engine's transforms carry no scale, so the anchor takes the body's: (0, 1, 0) at scale 2
    // becomes (0, 2, 0).
    btTransform frameOwn(JointBasis(joint.Axis(), joint.SecondaryAxis()),
                         ToBt(Vec3::Scale(anchor, own->last.s)));
    const btTransform ownWorld = own->body->getWorldTransform();
    // The rest pose of the first build holds for every later build (see JointRest).
    detail::JointRest& rest = joint.rest_;
    if (!rest.measured) {
        btTransform rel =
            connected ? connected->body->getWorldTransform().inverse() * ownWorld : ownWorld;
        rest.position = FromBt(rel.getOrigin());
        rest.rotation = FromBt(rel.getRotation()).Normalized();
        rest.measured = true;
    }
    if (connected) {
        // With the body at rest, connected pose * rest * frameOwn equals own pose * frameOwn, so
        // both frames coincide and the joint reads zero rotation.
        btTransform frameOther = btTransform(ToBt(rest.rotation), ToBt(rest.position)) * frameOwn;
        j.c = std::make_unique<btGeneric6DofSpring2Constraint>(*connected->body, *own->body,
                                                               frameOther, frameOwn, j.order);
    } else {
        // The world side: the rest rotation, with the anchor where the body stands now.
        btTransform frameWorld(btMatrix3x3(ToBt(rest.rotation)) * frameOwn.getBasis(),
                               ownWorld * frameOwn.getOrigin());
        j.c = std::make_unique<btGeneric6DofSpring2Constraint>(*own->body, frameOwn, j.order);
        // The one-body constructor derives the world frame from the body's present pose. Without
        // this call, a rebuild on a turned body would make that turn the new zero.
        j.c->setFrames(frameWorld, frameOwn);
    }
    // Equal limits lock an axis and a lower limit above the upper one frees it: the anchor is
    // held, the rotation is left to the motors.
    j.c->setLinearLowerLimit(btVector3(0, 0, 0));
    j.c->setLinearUpperLimit(btVector3(0, 0, 0));
    j.c->setAngularLowerLimit(btVector3(1, 1, 1));
    j.c->setAngularUpperLimit(btVector3(-1, -1, -1));
    ApplyMotors(j);
    // The second argument switches collisions between the linked bodies off, hence the negation.
    world.addConstraint(j.c.get(), !joint.EnableCollision());
    j.own = own;
    j.connected = connected;
    j.builtVersion = joint.Version();
    j.targetSent = false;
}

void PhysicsWorld::Impl::UpdateJoints() {
    for (JointSlot* jp : JointOrder()) {
        JointSlot& j = *jp;
        if (!j.c) continue;
        if (j.joint->MotorVersion() != j.motorVersion) ApplyMotors(j);
        Quat q = j.joint->TargetRotation();
        // A target is sent once per change or new constraint. A non-finite one is skipped, leaving
        // the last target in force.
        if ((j.targetSent && q == j.sent) || !Finite(q)) continue;
        // The joint's rotation is the inverse of the engine's relative frame. JointCurrentRotation
        // inverts as well, and the two must agree.
        btVector3 e = EulerOf(btMatrix3x3(ToBt(q.Inverse())), j.order);
        for (int i = 0; i < 3; ++i) j.c->setServoTarget(3 + i, e[i]);
        j.sent = q;
        j.targetSent = true;
    }
}

void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.link_.Live()) return;
    Impl& m = *impl_;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &joint;
    slot->id = m.nextId++;
    joint.link_.world = this;
    joint.link_.worldLife = life_;
    // The slot stays at this address when its unique_ptr moves into the map below.
    joint.link_.slot = slot.get();
    m.joints.emplace(slot->id, std::move(slot));
    m.jointOrderStale = true;
    m.dirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    Impl& m = *impl_;
    JointSlot* j = joint.link_.slot;
    joint.link_.Clear();
    if (!j) return;
    m.DropConstraint(*j);
    m.joints.erase(j->id);
    // JointOrder caches raw slot pointers, and one of them has just been freed.
    m.jointOrderStale = true;
}

Quat PhysicsWorld::JointCurrentRotation(const Joint& joint) const {
    const JointSlot* j = joint.link_.slot;
    if (!j || !j->c) return Quat{};
    const btGeneric6DofSpring2Constraint& c = *j->c;
    btTransform a = c.getRigidBodyA().getCenterOfMassTransform() * c.getFrameOffsetA();
    btTransform b = c.getRigidBodyB().getCenterOfMassTransform() * c.getFrameOffsetB();
    // For a rotation the transpose is the inverse, so this is frame B seen from frame A, where B
    // belongs to the joint's own body.
    btMatrix3x3 rel = a.getBasis().transpose() * b.getBasis();
    return FromBt(rel).Inverse();
}

// False from AddJoint until a Resolve manages to build the constraint, and again after it is
// dropped.
bool PhysicsWorld::JointBuilt(const Joint& joint) const {
    const JointSlot* j = joint.link_.slot;
    return j && j->c;
}

}  // namespace rb
