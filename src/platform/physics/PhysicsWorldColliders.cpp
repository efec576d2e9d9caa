/*
 * Turns colliders into Bullet shapes and places them in the world. A collider takes one of three
 * forms: a solid in its body's shape, a static body of its own, or a sensor object for a trigger.
 * AddCollider and RemoveCollider only change slots and set dirty; AddParts and RemoveParts make
 * and undo the engine objects. UpdateColliders then moves statics and sensors after their objects
 * and bodies, and reads the materials that CombineMaterials uses at each contact.
 */
#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

namespace rb {

namespace detail {
namespace {

// When the two sides ask for different rules, the one with the greater enum value wins, so the
// result does not depend on which collider comes first.
float CombineValue(float a, float b, CombineRule ra, CombineRule rb) {
    switch (std::max(ra, rb)) {
        case CombineRule::Average:
            return 0.5f * (a + b);
        case CombineRule::Minimum:
            return std::min(a, b);
        case CombineRule::Multiply:
            return a * b;
        case CombineRule::Maximum:
            return std::max(a, b);
    }
    return 0.5f * (a + b);
}

}  // namespace

/// Per contact point: friction and bounciness from the two colliders' materials. Bullet calls
/// it whenever it adds or refreshes a point, so a swapped material holds from the next step.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    auto* a = static_cast<ColliderSlot*>(w0->getCollisionShape()->getUserPointer());
    auto* b = static_cast<ColliderSlot*>(w1->getCollisionShape()->getUserPointer());
    // A compound is not a single collider's shape, so no material can be read from it; the
    // engine's own values stay.
    if (!a || !b || w0->getCollisionShape()->isCompound() || w1->getCollisionShape()->isCompound())
        return true;
    const PhysicsMaterialValues& ma = a->material;
    const PhysicsMaterialValues& mb = b->material;
    cp.m_combinedFriction =
        CombineValue(std::max(ma.dynamicFriction, 0.0f), std::max(mb.dynamicFriction, 0.0f),
                     ma.frictionCombine, mb.frictionCombine);
    // Friction has no upper limit, but bounciness is held to 1: Maximum of 1.5 and 0.2 gives 1, so
    // a bounce adds no speed.
    cp.m_combinedRestitution = Clamp(
        CombineValue(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine), 0.0f, 1.0f);
    return true;
}

std::unique_ptr<btCollisionShape> BuildShape(ColliderShape d, Vec3 scale,
                                             const std::vector<Vec3>& points) {
    // Sizes come from scene files: anything not finite or absurd is cut back.
    constexpr float kLargest = 1e5f;
    // The sign is dropped, so a mirrored scale of -2 counts as 2, and NaN or infinity becomes 0.
    auto size = [](float v) { return Sane(std::fabs(v), 0, kLargest, 0); };
    Vec3 s{size(scale.x), size(scale.y), size(scale.z)};
    d.size = {size(d.size.x), size(d.size.y), size(d.size.z)};
    d.radius = size(d.radius);
    d.height = size(d.height);
    auto axisScale = [&](int a) { return a == 0 ? s.x : (a == 1 ? s.y : s.z); };
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet wants half extents: size 2 at scale 3 gives 3.
            Vec3 half = Vec3::Scale(d.size, s) * 0.5f;
            float smallest = std::min({half.x, half.y, half.z});
            auto box = std::make_unique<ReachingBox>(ToBt(half));
            // A thin box gets a thinner margin so that the margin does not swallow it: a smallest
            // half extent of 0.02 gives 0.005, one of 1 is held at 0.04.
            box->setMargin(Clamp(smallest * 0.25f, 1e-4f, 0.04f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at (1, 3, 2)
            // gives 1.5.
            return std::make_unique<Reaching<btSphereShape>>(
                std::max(d.radius * std::max({s.x, s.y, s.z}), 1e-4f));
        case ColliderShape::Kind::Capsule: {
            int a = d.axis;
            // The radius follows the larger scale of the two axes across the capsule; the modulo
            // picks them, X and Z for axis 1.
            float r = d.radius * std::max(axisScale((a + 1) % 3), axisScale((a + 2) % 3));
            r = std::max(r, 1e-4f);
            // Bullet's capsule height leaves out the two caps: height 2 with radius 0.5 gives 1. A
            // capsule shorter than its caps gets 0 and is a plain sphere.
            float cyl = std::max(d.height * axisScale(a) - 2 * r, 0.0f);
            if (a == 0) return std::make_unique<Reaching<btCapsuleShapeX>>(r, cyl);
            if (a == 2) return std::make_unique<Reaching<btCapsuleShapeZ>>(r, cyl);
            return std::make_unique<Reaching<btCapsuleShape>>(r, cyl);
        }
        case ColliderShape::Kind::ConvexMesh: {
            if (points.empty()) return nullptr;
            auto hull = std::make_unique<btConvexHullShape>();
            // The false puts off the bounding box, which recalcLocalAabb then works out once for
            // all points.
            for (Vec3 p : points)
                if (Finite(p)) hull->addPoint(ToBt(Vec3::Scale(p, s)), false);
            if (hull->getNumPoints() == 0) return nullptr;
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            if (points.size() <= 32) return hull;
            // Many points make slow contacts: keep the hull's corners only.
            btShapeHull reduced(hull.get());
            reduced.buildHull(hull->getMargin());
            // The stride is that of btVector3, which holds four scalars and not three. The new
            // shape copies the points, so reduced may go out of scope.
            auto small = std::make_unique<btConvexHullShape>(
                reinterpret_cast<const btScalar*>(reduced.getVertexPointer()),
                reduced.numVertices(), static_cast<int>(sizeof(btVector3)));
            small->setMargin(0.01f);
            return small;
        }
    }
    return nullptr;
}

}  // namespace detail

using namespace detail;

// Must run while owner and trigger are still as AddParts found them, since they tell where the
// collider was placed. Engine objects leave the world before they are freed, because the world
// holds plain pointers to them.
void PhysicsWorld::Impl::RemoveParts(ColliderSlot& c) {
    if (c.owner && !c.trigger) {
        std::erase(c.owner->solids, &c);
        // The body's engine shape still contains this collider until RebuildBodyShape runs.
        c.owner->shapeDirty = true;
    }
    if (c.sensor) {
        world.removeCollisionObject(c.sensor.get());
        c.sensor.reset();
    }
    if (c.staticBody) {
        world.removeRigidBody(c.staticBody.get());
        c.staticBody.reset();
    }
}

void PhysicsWorld::Impl::AddParts(ColliderSlot& c) {
    c.reach = c.owner && !c.trigger ? boundsMargin : 0;
    if (!c.shape) return;
    if (c.trigger) {
        // A trigger gets an object of its own even on a body, because the no-response flag holds
        // for a whole object and would make the body's solids passable too.
        c.sensor = std::make_unique<btCollisionObject>();
        c.sensor->setCollisionShape(c.shape.get());
        c.sensor->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Bullet skips pairs in which both objects sleep; an always active sensor still notices a
        // resting body.
        c.sensor->forceActivationState(DISABLE_DEACTIVATION);
        c.sensor->setUserIndex(kSensorObject);
        c.sensor->setUserPointer(&c);
        // With an owner, offset is relative to the body; without one it is already a world pose.
        c.sensor->setWorldTransform(c.owner ? c.owner->body->getWorldTransform() * c.offset
                                            : c.offset);
        if (c.owner)
            world.addCollisionObject(c.sensor.get(), kGroupBody, kMaskBody);
        else
            world.addCollisionObject(c.sensor.get(), kGroupStatic, kMaskStatic);
    } else if (c.owner) {
        auto& list = c.owner->solids;
        // Kept sorted by id, so the order of a compound's children does not depend on the order of
        // adding: 5 goes between 3 and 7.
        list.insert(std::upper_bound(list.begin(), list.end(), &c,
                                     [](auto* a, auto* b) { return a->id < b->id; }),
                    &c);
        c.owner->shapeDirty = true;
    } else {
        // Mass 0 makes the body static. It has no motion state, so its pose is set by hand, before
        // the world takes it in.
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, c.shape.get());
        c.staticBody = std::make_unique<btRigidBody>(ci);
        c.staticBody->setWorldTransform(c.offset);
        c.staticBody->setCollisionFlags(c.staticBody->getCollisionFlags() |
                                        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        c.staticBody->setUserIndex(kStaticObject);
        c.staticBody->setUserPointer(&c);
        world.addRigidBody(c.staticBody.get(), kGroupStatic, kMaskStatic);
    }
}

Pose PhysicsWorld::Impl::RelativePose(const ColliderSlot& c, const Pose& ownerWorld) {
    // Starts with the owner's scale but not its position or rotation, since an engine body has no
    // scale: a child at local x = 1 under an owner of scale 2 comes out at x = 2.
    Pose rel{{}, {}, ownerWorld.s};
    // chain holds the collider's object first; the owner's child comes last.
    for (auto it = c.chain.rbegin(); it != c.chain.rend(); ++it) {
        const Transform& t = (*it)->GetTransform();
        rel = Compose(rel, t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    }
    return rel;
}

void PhysicsWorld::Impl::UpdateColliders() {
    for (ColliderSlot* cp : ColliderOrder()) {
        ColliderSlot& c = *cp;
        if (c.dead || !c.built) continue;
        c.material = c.collider->EffectiveMaterial();
        if (!c.owner) {
            // A static's chain reaches the root, so the same local poses along it give the
            // same world pose: one already found unchanged or taken.
            if (ChainSeen(c)) continue;
            Pose w = WorldPose(c.collider->Owner());
            // A pose that is not finite is remembered like an unchanged one: the static stays
            // where it was, and is looked at again when the chain changes.
            if (SamePose(w, c.rel) || !Finite(w)) {
                SeeChain(c);
                continue;
            }
            // The scale is part of the shape, so this waits for a rebuild. The chain is not marked
            // as seen, and rel keeps the old scale.
            if (!Near(w.s, c.rel.s)) {
                dirty = true;
                continue;
            }
            SeeChain(c);
            c.rel = w;
            c.offset = ShapePose(w, c.collider->Center());
            if (c.staticBody) {
                c.staticBody->setWorldTransform(c.offset);
                world.updateSingleAabb(c.staticBody.get());
            }
            if (c.sensor) c.sensor->setWorldTransform(c.offset);
        } else if (c.sensor && !c.owner->dead) {
            c.sensor->setWorldTransform(c.owner->body->getWorldTransform() * c.offset);
        }
    }
}

// Makes the slot only. Its built flag is still false, so UpdateColliders passes over it for now.
void PhysicsWorld::AddCollider(Collider& c) {
    if (c.link_.Live()) return;
    Impl& m = *impl_;
    m.scene = &c.GetScene();
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &c;
    slot->id = m.nextId++;
    slot->material = c.EffectiveMaterial();
    c.link_.world = this;
    c.link_.worldLife = life_;
    c.link_.slot = slot.get();
    m.colliders.emplace(slot->id, std::move(slot));
    m.dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool deliverLeaves) {
    Impl& m = *impl_;
    ColliderSlot* s = c.link_.slot;
    c.link_.Clear();
    if (!s || s->dead) return;
    s->dead = true;  // first, so nothing reached from the handlers sees it as live
    // Runs while s->collider is still set, and only then is the pointer cleared. The engine parts
    // stay with the dead slot, and dirty asks for the rebuild.
    m.LeaveAll(*s, deliverLeaves);
    s->collider = nullptr;
    m.dirty = true;
}

}  // namespace rb
