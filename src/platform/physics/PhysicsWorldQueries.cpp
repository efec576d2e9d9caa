/*
 * Answers questions about the physics world: what a ray hits, which solid colliders touch, how
 * much is in it, and a hash of its state. Raycast first syncs the scene into the engine, then
 * NearestRay filters the candidates, and the object hit is traced back to its collider slot. The
 * contact, count and hash queries do no sync, so they report what the last one left. Slots marked
 * dead are left out wherever slots are read.
 */
#include <algorithm>
#include <cstring>

#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {

using namespace detail;

namespace {

// Keeps the closest accepted hit. from and to must hold the same world-space ends as the rayTest
// call, because the box check runs the ray again.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    bool includeTriggers = false;
    int child = -1;
    btVector3 normal{0, 0, 0};
    // This replaces the base class's group and mask test, so only the sensor index decides whether
    // an object is tried.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return includeTriggers || o->getUserIndex() != kSensorObject;
    }
    btVector3 from{0, 0, 0}, to{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Returning the old fraction leaves the ray's reach as it was, so a hit farther along can
        // still be found.
        if (!ThroughShapeBox(r)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 means no child
        // is known.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // Some tests report the normal in the object's space, and it then has to be turned into
        // world space.
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    // The engine's ray test of a convex shape is approximate near its surface; only the
    // bounding box test in front of it kept that from showing. With a bounds margin the boxes
    // reach farther, so a hit counts only where the ray meets the shape's own box.
    bool ThroughShapeBox(const btCollisionWorld::LocalRayResult& r) const {
        const btCollisionObject* o = r.m_collisionObject;
        const btCollisionShape* shape = o->getCollisionShape();
        btTransform pose = o->getWorldTransform();
        if (shape->isCompound()) {
            const int i = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            auto* compound = static_cast<const btCompoundShape*>(shape);
            // Without a valid child there is no box to check against, so the hit stands.
            if (i < 0 || i >= compound->getNumChildShapes()) return true;
            pose = pose * compound->getChildTransform(i);
            shape = compound->getChildShape(i);
        }
        auto* c = static_cast<const ColliderSlot*>(shape->getUserPointer());
        if (!c || c->reach <= 0) return true;
        btVector3 lo, hi;
        shape->getAabb(pose, lo, hi);
        const btVector3 r3(c->reach, c->reach, c->reach);
        // Going in, param is the farthest fraction allowed, so 1 covers the whole ray. The box is
        // shrunk by reach on each side: with a reach of 0.1, -0.6 to 0.6 becomes -0.5 to 0.5.
        btScalar param = 1;
        btVector3 normal;
        return btRayAabb(from, to, lo + r3, hi - r3, param, normal);
    }
};

}  // namespace

// Gives one entry per pair of colliders with the deepest overlap among their points: distances of
// -0.01 and -0.03 yield a depth of 0.03.
std::vector<PhysicsWorld::SolidContact> PhysicsWorld::SolidContacts() const {
    std::vector<SolidContact> out;
    const btCollisionDispatcher& dispatcher = impl_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->getUserIndex() == kSensorObject || b->getUserIndex() == kSensorObject) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // A manifold also keeps points that are still apart. A distance of exactly 0 counts as
            // touching, with depth 0.
            if (pt.getDistance() > 0) continue;
            // A body can carry several colliders, so the point's index picks the one that touches.
            const ColliderSlot* ca = ColliderAt(a, pt.m_index0);
            const ColliderSlot* cb = ColliderAt(b, pt.m_index1);
            if (!ca || !cb || ca->dead || cb->dead || ca->trigger || cb->trigger) continue;
            const float depth = -pt.getDistance();
            // The same two colliders may turn up in either order, so both count as one pair.
            auto same = [&](const SolidContact& c) {
                return (c.a == ca->collider && c.b == cb->collider) ||
                       (c.a == cb->collider && c.b == ca->collider);
            };
            auto it = std::find_if(out.begin(), out.end(), same);
            if (it == out.end())
                out.push_back({ca->collider, cb->collider, depth});
            else
                it->depth = std::max(it->depth, depth);
        }
    }
    return out;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool includeTriggers) {
    Impl& m = *impl_;
    Vec3 dir = direction.Normalized();
    // Written as a negation so that a NaN distance is refused too; an infinite one passes and is
    // cut to 1e6 below.
    if (!Finite(origin) || !Finite(dir) || dir.Length() < 0.5f || !(maxDistance > 0))
        return std::nullopt;
    float length = std::min(maxDistance, 1e6f);
    m.Sync();
    // The ray test skips objects by their bounding boxes, so the boxes have to follow the poses
    // Sync has just set.
    m.world.updateAabbs();
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * length);
    NearestRay cb;
    cb.includeTriggers = includeTriggers;
    cb.from = from;
    cb.to = to;
    m.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    const btCollisionObject* o = cb.m_collisionObject;
    ColliderSlot* slot = nullptr;
    // A body's user pointer isn't a collider slot, so the child index finds it; static and sensor
    // objects carry their slot directly.
    if (o->getUserIndex() == kBodyObject)
        slot = ColliderAt(o, cb.child);
    else if (o->getUserIndex() == kStaticObject || o->getUserIndex() == kSensorObject)
        slot = static_cast<ColliderSlot*>(o->getUserPointer());
    if (!slot || slot->dead) return std::nullopt;
    RaycastHit hit;
    hit.collider = slot->collider;
    hit.object = &slot->collider->Owner();
    // Null for a collider that belongs to no live body.
    hit.body = (slot->owner && !slot->owner->dead) ? slot->owner->rb : nullptr;
    // The engine reports a fraction of the ray: 0.25 of a length of 40 is a distance of 10.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal).Normalized();
    return hit;
}

Ray PhysicsWorld::ScreenPointRay(Vec3 cameraPosition, Quat cameraRotation, float verticalFovDeg,
                                 Vec2 screenSize, Vec2 screenPoint) {
    // The rb:: prefix is needed: a bare name would find this member and call itself.
    return rb::ScreenPointRay(cameraPosition, cameraRotation, verticalFovDeg, screenSize,
                              screenPoint);
}

// Hashes position, rotation and both velocities of the bodies in the world, in the order the map
// yields them. Equal states reached in a different body order can hash differently.
std::uint64_t PhysicsWorld::StateHash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        std::uint32_t bits;
        // The raw bits are hashed, so the smallest difference shows, and 0 and -0 differ. Shifting
        // the bytes out makes the result independent of the machine's byte order.
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    auto mix3 = [&](const btVector3& v) {
        mix(v.x());
        mix(v.y());
        mix(v.z());
    };
    for (auto& [id, b] : impl_->bodies) {
        if (b->dead || !b->inWorld) continue;
        const btTransform& t = b->body->getWorldTransform();
        mix3(t.getOrigin());
        btQuaternion q = t.getRotation();
        mix(q.x());
        mix(q.y());
        mix(q.z());
        mix(q.w());
        mix3(b->body->getLinearVelocity());
        mix3(b->body->getAngularVelocity());
    }
    return h;
}

std::size_t PhysicsWorld::BodyCount() const {
    std::size_t n = 0;
    // A dead body keeps its slot until the next Resolve, and a new one isn't in the world before
    // it, so neither is counted.
    for (auto& [id, b] : impl_->bodies) n += (!b->dead && b->inWorld) ? 1 : 0;
    return n;
}

std::size_t PhysicsWorld::ColliderCount() const {
    std::size_t n = 0;
    for (auto& [id, c] : impl_->colliders) n += c->dead ? 0 : 1;
    return n;
}

// A joint whose constraint isn't built doesn't show up here.
std::size_t PhysicsWorld::ConstraintCount() const {
    return static_cast<std::size_t>(impl_->world.getNumConstraints());
}

// Counts engine objects of all kinds, static and sensor ones included, so it can differ from
// BodyCount.
std::size_t PhysicsWorld::EngineObjectCount() const {
    return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

}  // namespace rb
