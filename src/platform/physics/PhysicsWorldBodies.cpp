/*
 * Keeps Bullet's rigid bodies and the scene's objects in step. AddBody ties a component to an
 * engine body through a slot, and RebuildBodyShape gives that body its shape and puts it in the
 * world. UpdateBodies carries scene poses into the engine, and WriteBodies carries the simulated
 * poses of dynamic bodies back. Both walk writeOrder, which must list parents first, because a
 * child is composed on the pose its parent got in the same pass. They share BodySlot::last: a
 * dynamic body whose object no longer matches it was moved by hand and is teleported.
 */
#include <cstring>

#include "platform/physics/PhysicsWorldImpl.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {

using namespace detail;

// Needs b.rb, b.body and b.empty to be set. Must run again after a shape change, because the
// inertia is worked out from the body's current shape.
void PhysicsWorld::Impl::ApplySettings(BodySlot& b) {
    const Rigidbody& r = *b.rb;
    btRigidBody& body = *b.body;
    const float mass = Sane(r.mass_, 1e-4f, 1e9f, 1.0f);
    // Bullet calls the contact callback only when one of the two objects has this flag;
    // CombineMaterials depends on it.
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    b.kinematic = r.isKinematic_;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // setMassProps(0) sets the static bit on the body, but flags was read before that, so
        // writing it back leaves the body kinematic and not static.
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        // A kinematic body is moved from outside and must not fall asleep. Leaving this state
        // again also takes forceActivationState, since plain setActivationState does not override
        // it.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = ShapeOf(b);
        bool none = shape == b.empty.get();
        if (!none) shape->calculateLocalInertia(mass, inertia);
        // Written as !(x > 0) so that NaN is caught along with zero. Bullet takes a zero inertia
        // as infinite, and the body would never turn about that axis.
        if (none || !(inertia.x() > 0) || !(inertia.y() > 0) || !(inertia.z() > 0)) {
            float i = 0.1f * mass;  // a solid ball of radius 0.5
            inertia.setValue(i, i, i);
        }
        body.setMassProps(mass, inertia);
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setCollisionFlags(flags);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    // setMassProps changes the local inertia only; this brings the world tensor up to date, which
    // AddBodyForce inverts for torques.
    body.updateInertiaTensor();
    body.setDamping(DampingOf(r.drag_), DampingOf(r.angularDrag_));
    const Freeze f = r.freeze_;
    body.setLinearFactor(btVector3(HasFreeze(f, Freeze::PositionX) ? 0 : 1,
                                   HasFreeze(f, Freeze::PositionY) ? 0 : 1,
                                   HasFreeze(f, Freeze::PositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(HasFreeze(f, Freeze::RotationX) ? 0 : 1,
                                    HasFreeze(f, Freeze::RotationY) ? 0 : 1,
                                    HasFreeze(f, Freeze::RotationZ) ? 0 : 1));
    if (r.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        // The flag keeps the world from handing its own gravity to this body later.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setSleepingThresholds(0.05f, 0.05f);
    body.activate(true);
}

void PhysicsWorld::Impl::AddToWorld(BodySlot& b) {
    if (b.inWorld) return;
    world.addRigidBody(b.body.get(), kGroupBody, kMaskBody);
    b.inWorld = true;
    // addRigidBody resets gravity from the world's; keep the body's own choice.
    if (!b.rb->useGravity_) b.body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::RemoveFromWorld(BodySlot& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// The body leaves the world before its shape is swapped, so the engine drops the pairs and
// contacts it found with the old shape.
void PhysicsWorld::Impl::RebuildBodyShape(BodySlot& b) {
    bool was = b.inWorld;
    RemoveFromWorld(b);
    std::vector<ColliderSlot*> solids;
    for (ColliderSlot* c : b.solids)
        if (c->shape) solids.push_back(c);
    btCollisionShape* shape = b.empty.get();
    std::unique_ptr<btCompoundShape> compound;
    // A bare shape sits exactly at the body's origin, so this shortcut needs an identity offset. A
    // single collider with its center one unit up still gets a compound with one child.
    if (solids.size() == 1 && solids[0]->offset == btTransform::getIdentity()) {
        shape = solids[0]->shape.get();
    } else if (!solids.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (ColliderSlot* c : solids) compound->addChildShape(c->offset, c->shape.get());
        shape = compound.get();
    }
    b.body->setCollisionShape(shape);
    // The old compound is parked in retired, not freed here; the body already points at the new
    // shape by now.
    if (b.compound) retired.push_back(std::move(b.compound));
    b.compound = std::move(compound);
    // After setCollisionShape, so that the inertia belongs to the new shape.
    ApplySettings(b);
    b.shapeDirty = false;
    (void)was;
    if (!b.dead) AddToWorld(b);
}

Pose PhysicsWorld::Impl::PoseOnParent(const BodySlot& b, const Pose BodySlot::*parentPose) {
    const BodySlot* pb = b.parentBody;
    // UpdateBodies skips a parent that is dead or out of the world, so its pose would be stale;
    // the scene is walked instead.
    if (!pb || pb->dead || !pb->inWorld) return WorldPose(*b.object);
    const Transform& t = b.object->GetTransform();
    return Compose(pb->*parentPose, t.LocalPosition(), t.LocalRotation(), t.LocalScale());
}

void PhysicsWorld::Impl::UpdateBodies() {
    for (BodySlot* bp : writeOrder) {
        BodySlot& b = *bp;
        if (b.dead || !b.inWorld) continue;
        const BodySlot* pb = b.parentBody;
        // A dynamic body on a body that has not moved since the last write, and not moved by
        // hand: the pose composed then (PoseOnParent would compose the same).
        const bool same = b.composedSeen && pb && !pb->dead && pb->inWorld &&
                          b.object->GetTransform().LocalVersion() == b.composedVersion &&
                          std::memcmp(&pb->now, &b.composedParent, sizeof(Pose)) == 0;
        Pose w = same ? b.composed : PoseOnParent(b, &BodySlot::now);
        // Stored before the finite check, so children compose on the pose of this pass and not on
        // an older one.
        b.now = w;
        if (!Finite(w)) continue;  // an object moved to nowhere: the body stays
        // The scale is built into the collider shapes, so a new scale needs a rebuild and not just
        // a move.
        if (!Near(w.s, b.last.s)) dirty = true;
        if (b.kinematic) {
            // The interpolation transform is left alone on purpose: Bullet derives a kinematic
            // body's velocity from the way between it and the new pose, so 0.1 m in a 0.02 s step
            // pushes others at 5 m/s.
            btTransform t = ToBt(w);
            b.motion.pose = t;
            b.body->setWorldTransform(t);
            b.last = w;
        } else if (!SamePose(w, b.last)) {
            Teleport(b, w);
        }
    }
}

// Puts the body at w without touching its velocities. Setting last keeps the next UpdateBodies
// from taking the same move for a new one.
void PhysicsWorld::Impl::Teleport(BodySlot& b, const Pose& w) {
    if (!Finite(w)) return;
    btTransform t = ToBt(w);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.motion.pose = t;
    b.body->activate(true);
    if (b.inWorld) world.updateSingleAabb(b.body.get());
    b.last = w;
}

void PhysicsWorld::Impl::WriteBodies() {
    for (BodySlot* b : writeOrder) {
        if (b->dead || !b->inWorld || b->kinematic) continue;
        const btTransform& t = b->body->getWorldTransform();
        Transform& tr = b->object->GetTransform();
        const SceneObject* parent = b->object->Parent();
        const BodySlot* pb = b->parentBody;
        // A parent body's last was already set in this pass or by UpdateBodies, so its children
        // see where it is now. Without any parent, the identity pose makes local equal world.
        Pose par =
            (pb && !pb->dead && pb->inWorld) ? pb->last : (parent ? WorldPose(*parent) : Pose{});
        // Undoes Compose: with an unrotated parent at x = 10 and scale 2, a body at x = 14 gets
        // the local position 2.
        Quat inv = par.q.Inverse();
        Vec3 d = inv * (FromBt(t.getOrigin()) - par.p);
        // A parent scale of about zero cannot be undone; dividing by 1 keeps the local position
        // finite.
        auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
        tr.SetLocalPosition({d.x / safe(par.s.x), d.y / safe(par.s.y), d.z / safe(par.s.z)});
        tr.SetLocalRotation(inv * FromBt(t.getRotation()));
        // Composed back from the local values, not taken from the engine, so that UpdateBodies
        // arrives at the same pose and sees no move.
        b->last = Compose(par, tr.LocalPosition(), tr.LocalRotation(), tr.LocalScale());
        b->composedSeen = pb && !pb->dead && pb->inWorld;
        if (b->composedSeen) {
            b->composedVersion = tr.LocalVersion();
            b->composedParent = par;
            b->composed = b->last;
        }
    }
}

void PhysicsWorld::AddBody(Rigidbody& r) {
    if (r.link_.Live()) return;
    Impl& m = *impl_;
    m.scene = &r.GetScene();
    auto slot = std::make_unique<BodySlot>();
    BodySlot& b = *slot;
    b.rb = &r;
    b.id = m.nextId++;
    // A tree of its own until AssignTrees finds a body above it.
    b.tree = b.id;
    b.object = &r.Owner();
    b.last = WorldPose(*b.object);
    b.motion.pose = ToBt(b.last);
    b.empty = std::make_unique<btCompoundShape>();
    // The constructor reads the start pose from the motion state, so motion.pose must be set
    // before this. Body and motion state point into the slot, which stays put on the heap when the
    // map takes it over.
    btRigidBody::btRigidBodyConstructionInfo ci(1, &b.motion, b.empty.get());  // see ApplySettings
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    m.ApplySettings(b);
    b.body->setLinearVelocity(ToBt(r.velocity_));
    b.body->setAngularVelocity(ToBt(r.angularVelocity_));
    r.link_.world = this;
    r.link_.worldLife = life_;
    r.link_.slot = &b;
    m.bodies.emplace(b.id, std::move(slot));
    m.dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& r) {
    Impl& m = *impl_;
    BodySlot* b = r.link_.slot;
    r.link_.Clear();
    if (!b || b->dead) return;
    // Keep what the component reads while it is out of the world. A kinematic body's velocity
    // is only its last move; it is not kept, so it cannot come back as motion later.
    const bool moving = !r.isKinematic_;
    r.velocity_ = moving ? FromBt(b->body->getLinearVelocity()) : Vec3{};
    r.angularVelocity_ = moving ? FromBt(b->body->getAngularVelocity()) : Vec3{};
    // Joints go first, since a constraint must not outlive its body's place in the world.
    for (auto& [id, j] : m.joints)
        if (j->own == b || j->connected == b) m.DropConstraint(*j);
    m.RemoveFromWorld(*b);
    // The slot stays in bodies, only marked dead: children and colliders may still point at it and
    // check this flag.
    b->dead = true;
    b->rb = nullptr;
    std::erase(m.writeOrder, b);
    m.dirty = true;
}

// ---- live body changes --------------------------------------------------------------------

void PhysicsWorld::BodySettingsChanged(Rigidbody& r) {
    BodySlot* b = r.link_.slot;
    if (!b || b->dead) return;
    impl_->ApplySettings(*b);
    // The factors limit only later changes of velocity, so motion along a newly frozen axis is
    // removed here: (3, 1, 0) with X frozen becomes (0, 1, 0).
    btVector3 v = b->body->getLinearVelocity() * b->body->getLinearFactor();
    btVector3 w = b->body->getAngularVelocity() * b->body->getAngularFactor();
    b->body->setLinearVelocity(v);
    b->body->setAngularVelocity(w);
}

void PhysicsWorld::BodyKinematicChanged(Rigidbody& r) {
    Impl& m = *impl_;
    BodySlot* b = r.link_.slot;
    if (!b || b->dead) return;
    bool was = b->inWorld;
    // Taken out and put back so that pairs are filtered anew; which pairs are allowed depends on
    // whether a body is dynamic.
    m.RemoveFromWorld(*b);
    m.ApplySettings(*b);
    // Start from where the object stands, with no motion left from the old mode.
    Pose w = WorldPose(*b->object);
    btTransform t = ToBt(w);
    b->body->setWorldTransform(t);
    // Without this the first kinematic step would read the way from the old pose as velocity.
    b->body->setInterpolationWorldTransform(t);
    b->motion.pose = t;
    b->last = w;
    // Both ways: a kinematic body's velocity is derived by Bullet from its last move (a hand
    // move of 2 m in one step reads as 100 m/s) and must not carry over into the dynamic mode.
    const btVector3 zero(0, 0, 0);
    b->body->setLinearVelocity(zero);
    b->body->setAngularVelocity(zero);
    b->body->setInterpolationLinearVelocity(zero);
    b->body->setInterpolationAngularVelocity(zero);
    b->body->clearForces();
    if (was) m.AddToWorld(*b);
}

// The component must be linked to a body: this and the accessors below use the slot without a
// check.
Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& r) const {
    return FromBt(r.link_.slot->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& r, Vec3 v) {
    btRigidBody& body = *r.link_.slot->body;
    body.setLinearVelocity(ToBt(v));
    // Setting zero does not wake a sleeping body.
    if (v.x != 0 || v.y != 0 || v.z != 0) body.activate(true);
}

Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& r) const {
    return FromBt(r.link_.slot->body->getAngularVelocity());
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& r, Vec3 w) {
    btRigidBody& body = *r.link_.slot->body;
    body.setAngularVelocity(ToBt(w));
    if (w.x != 0 || w.y != 0 || w.z != 0) body.activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody& r, Vec3 f, ForceMode mode, bool torque) {
    BodySlot& b = *r.link_.slot;
    if (r.isKinematic_) return;
    btRigidBody& body = *b.body;
    btVector3 v = ToBt(f);
    const float mass = body.getInvMass() > 0 ? 1.0f / body.getInvMass() : 0.0f;
    body.activate(true);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force:
                body.applyCentralForce(v);
                break;
            case ForceMode::Acceleration:
                // Times mass, to cancel the engine's division: 3 m/s² on mass 4 is a force of 12.
                body.applyCentralForce(v * mass);
                break;
            case ForceMode::Impulse:
                body.applyCentralImpulse(v);
                break;
            case ForceMode::VelocityChange:
                body.applyCentralImpulse(v * mass);
                break;
        }
        return;
    }
    // Torques: the same four meanings about world axes, through the inertia tensor.
    const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
    // Turns a wanted angular change into a torque, as mass does above: with inertia 0.4, a change
    // of 5 rad/s takes an impulse of 2. ApplySettings keeps a dynamic body's inertia above zero,
    // so the inverse exists.
    btMatrix3x3 inertia = invInertia.inverse();
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(v);
            break;
        case ForceMode::Acceleration:
            body.applyTorque(inertia * v);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            body.applyTorqueImpulse(inertia * v);
            break;
    }
}

void PhysicsWorld::TeleportBody(Rigidbody& r) {
    BodySlot& b = *r.link_.slot;
    impl_->Teleport(b, WorldPose(*b.object));
}

bool PhysicsWorld::BodySleeping(const Rigidbody& r) const {
    return r.link_.slot->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeBody(Rigidbody& r) {
    r.link_.slot->body->activate(true);
}

Vec3 PhysicsWorld::BodyPosition(const Rigidbody& r) const {
    return FromBt(r.link_.slot->body->getWorldTransform().getOrigin());
}

Quat PhysicsWorld::BodyRotation(const Rigidbody& r) const {
    return FromBt(r.link_.slot->body->getWorldTransform().getRotation()).Normalized();
}

}  // namespace rb
