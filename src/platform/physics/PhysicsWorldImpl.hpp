#pragma once

// The inside of PhysicsWorld, shared by its source files and by nothing else: the slots that
// tie components to engine objects, the conversions between the scene's and Bullet's types,
// and Impl, whose jobs live one per file (PhysicsWorld*.cpp: bodies, colliders, joints,
// triggers, queries, and the sync that brings the engine in line with the scene).

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace rb {
namespace detail {

/// A world pose with the lossy scale, composed the way Transform does.
struct Pose {
    Vec3 p;
    Quat q;
    Vec3 s{1, 1, 1};
};

inline Pose Compose(const Pose& parent, Vec3 lp, Quat lq, Vec3 ls) {
    return {parent.p + parent.q * Vec3::Scale(parent.s, lp), (parent.q * lq).Normalized(),
            Vec3::Scale(parent.s, ls)};
}

inline Pose WorldPose(const SceneObject& object) {
    constexpr int kMax = 64;
    const SceneObject* chain[kMax];
    int n = 0;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (n == kMax) {  // unusually deep: let Transform work it out
            const Transform& t = object.GetTransform();
            return {t.Position(), t.Rotation(), t.LossyScale()};
        }
        chain[n++] = o;
    }
    Pose pose;
    for (int i = n - 1; i >= 0; --i) {
        const Transform& t = chain[i]->GetTransform();
        pose = Compose(pose, t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    }
    return pose;
}

inline bool Finite(float v) {
    return std::isfinite(v);
}
inline bool Finite(Vec3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
inline bool Finite(Quat q) {
    return Finite(q.w) && Finite(q.x) && Finite(q.y) && Finite(q.z);
}
inline bool Finite(const Pose& p) {
    return Finite(p.p) && Finite(p.q) && Finite(p.s);
}
/// A value from a scene file or from code, kept within lo..hi; anything not finite is fallback.
inline float Sane(float v, float lo, float hi, float fallback) {
    return Finite(v) ? Clamp(v, lo, hi) : fallback;
}

inline bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-6f * (1.0f + std::fabs(a));
}
inline bool Near(Vec3 a, Vec3 b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}
inline bool Near(Quat a, Quat b) {
    return Near(a.w, b.w) && Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}
inline bool SamePose(const Pose& a, const Pose& b) {
    return Near(a.p, b.p) && Near(a.q, b.q) && Near(a.s, b.s);
}

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.q), ToBt(p.p));
}
inline Quat FromBt(const btMatrix3x3& m) {
    btQuaternion q;
    m.getRotation(q);
    return FromBt(q).Normalized();
}

/// The pose of a shape whose collider has `center`, on an object at `pose`.
inline btTransform ShapePose(const Pose& pose, Vec3 center) {
    return btTransform(ToBt(pose.q), ToBt(pose.p + pose.q * Vec3::Scale(pose.s, center)));
}

/// Engine object kinds, kept in the collision object's user index.
enum ObjectKind : int { kNone = 0, kBodyObject = 1, kStaticObject = 2, kSensorObject = 3 };

/// Collision groups: statics never pair with statics; bodies pair with everything.
constexpr int kGroupBody = 1;
constexpr int kGroupStatic = 2;
constexpr int kMaskBody = kGroupBody | kGroupStatic;
constexpr int kMaskStatic = kGroupBody;

/// The engine's default shares of a penetration that contacts push out per step (velocity and
/// split-impulse position correction).
constexpr float kContactErp = 0.2f;
constexpr float kContactErp2 = 0.8f;

/// The correction share per part that adds up to `share` over `parts` parts of a step.
inline float PerPart(float share, int parts) {
    if (parts <= 1) return share;
    return static_cast<float>(1.0 - std::pow(1.0 - static_cast<double>(share), 1.0 / parts));
}

/// Drag d per second as Bullet's damping fraction: (1 - b)^dt == 1 / (1 + d·dt) at the fixed step.
inline float DampingOf(float drag) {
    if (!(drag > 0)) return 0;
    drag = std::min(drag, 1e6f);
    const double dt = Clock::kFixedStep;
    double b = 1.0 - std::pow(1.0 + drag * dt, -1.0 / dt);
    return static_cast<float>(Clamp(b, 0.0, 1.0));
}

/// Keeps the pose Bullet asks for (kinematic targets) and the pose it reports.
struct MotionState final : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override { pose = t; }
};

struct BodySlot {
    Rigidbody* rb = nullptr;
    std::uint64_t id = 0;
    bool dead = false;
    SceneObject* object = nullptr;
    const SceneObject* parent = nullptr;
    BodySlot* parentBody = nullptr;  // the body on the parent object, if any
    std::uint64_t tree = 0;          // id of the topmost body of the bodies nested with it
    int depth = 0;
    MotionState motion;
    std::unique_ptr<btCompoundShape> empty;     // the shape while it has no solid collider
    std::unique_ptr<btCompoundShape> compound;  // the shape of several or offset colliders
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> solids;  // by id
    bool shapeDirty = true;
    bool inWorld = false;
    // The component's kinematic flag as ApplySettings last gave it to the engine (every change
    // of it goes there): the per-step passes read it here, not from the component.
    bool kinematic = false;
    Pose last;  // the object's world pose the world last wrote or read
    Pose now;   // the object's world pose at the latest sync
    // The pose WriteBodies last composed on the parent body, with its inputs: that body's pose
    // (bitwise) and the object's local pose count. The same inputs give the same pose.
    bool composedSeen = false;
    std::uint32_t composedVersion = 0;
    Pose composedParent;
    Pose composed;
};

struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    bool dead = false;
    bool built = false;
    BodySlot* owner = nullptr;              // nullptr: static
    std::vector<const SceneObject*> chain;  // its object and the ones above, below the owner's
    std::uint32_t builtVersion = 0;
    bool trigger = false;
    bool staticOnly = false;  // a trigger that pairs with no body (Collider::StaticOnly)
    Pose rel;                 // object pose in the owner's frame; static: world
    btTransform offset = btTransform::getIdentity();  // shape pose in the owner's frame or world
    std::unique_ptr<btCollisionShape> shape;          // nullptr: no geometry
    std::unique_ptr<btRigidBody> staticBody;          // a static solid
    std::unique_ptr<btCollisionObject> sensor;        // a trigger
    PhysicsMaterialValues material;
    btScalar reach = 0;  // how far its bounding box reaches past its shape (see Reaching)
    // The inputs of the last check that found rel unchanged (StructureChanged for a collider
    // below a body, UpdateColliders for a static one): the chain's local pose counts and, below
    // a body, the owner's scale. The same inputs give the same answer. Resolve forgets them.
    bool relChecked = false;
    std::vector<std::uint32_t> checkedVersions;
    Vec3 checkedScale;
};

/// Whether the chain's local poses are the ones the last check that found rel unchanged saw.
inline bool ChainSeen(const ColliderSlot& c) {
    if (!c.relChecked || c.checkedVersions.size() != c.chain.size()) return false;
    for (std::size_t i = 0; i < c.chain.size(); ++i)
        if (c.chain[i]->GetTransform().LocalVersion() != c.checkedVersions[i]) return false;
    return true;
}

/// Remembers the chain's local pose counts as those of a check that found rel unchanged.
inline void SeeChain(ColliderSlot& c) {
    c.relChecked = true;
    c.checkedVersions.clear();
    for (const SceneObject* link : c.chain)
        c.checkedVersions.push_back(link->GetTransform().LocalVersion());
}

struct JointSlot {
    Joint* joint = nullptr;
    std::uint64_t id = 0;
    bool dead = false;
    BodySlot* own = nullptr;
    BodySlot* connected = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> c;
    std::uint32_t builtVersion = 0;
    std::uint32_t motorVersion = 0;
    RotateOrder order = RO_XYZ;
    Quat sent{};
    bool targetSent = false;
    bool reported = false;  // a scene fault was logged once
};

inline ColliderSlot* ColliderAt(const btCollisionObject* o, int index) {
    const btCollisionShape* s = o->getCollisionShape();
    if (!s) return nullptr;
    if (s->isCompound()) {
        auto* c = static_cast<const btCompoundShape*>(s);
        if (index < 0 || index >= c->getNumChildShapes()) return nullptr;
        return static_cast<ColliderSlot*>(c->getChildShape(index)->getUserPointer());
    }
    return static_cast<ColliderSlot*>(s->getUserPointer());
}

/// The body an engine object is part of (a body, or a body's trigger), or nullptr.
inline const BodySlot* BodyOf(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kBodyObject:
            return static_cast<const BodySlot*>(o->getUserPointer());
        case kSensorObject:
            return static_cast<const ColliderSlot*>(o->getUserPointer())->owner;
        default:
            return nullptr;
    }
}

/// Which engine objects may pair: the groups' rule, never two parts of one body, and never two
/// objects of which neither is a trigger nor a dynamic body (nothing would come of it).
/// With ownTreeTriggers false, also never a trigger of a body with a collider of its own tree.
/// A static-only trigger pairs with nothing that belongs to a body.
struct PairFilter final : btOverlapFilterCallback {
    bool ownTreeTriggers = true;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// Whether two engine objects are bodies of one body tree.
bool OneTree(const btCollisionObject* a, const btCollisionObject* b);

/// The dispatcher, which can leave the pairs of trigger colliders out of a part of a step.
struct WorldDispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    /// False during the parts of a step before the last: triggers push nothing, and their
    /// contacts are read only after the last part, so testing them earlier would be wasted.
    bool triggersThisPart = true;
    /// The distance solid contacts are kept up to (0: the engine's own).
    btScalar contactDistance = 0;
    /// The engine's manifold, kept up to contactDistance when that is the larger.
    btPersistentManifold* getNewManifold(const btCollisionObject* b0,
                                         const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    /// The live manifolds with a trigger on a side, in no particular order: the trigger report
    /// reads these only, not every manifold of the world.
    std::vector<btPersistentManifold*> sensorManifolds;
    /// The distance test (GJK) the world's configuration uses for convex pairs.
    btCollisionAlgorithmCreateFunc* distanceTest = nullptr;
    /// The engine's algorithm for a pair, except for two boxes or two spheres of separate body
    /// trees while a contact distance is set: the engine's tests of those find only points
    /// inside each other, so they get the distance test, which finds them within the
    /// contact distance too. Pairs of one tree keep the engine's test: they move together,
    /// and the distance test costs more.
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b,
                                        btPersistentManifold* manifold,
                                        ebtDispatcherQueryType query) override;
};

/// The narrowphase of one broadphase pair: the engine's, except for a trigger pair in a part
/// where WorldDispatcher::triggersThisPart is false (then nothing).
void NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
              const btDispatcherInfo& info);

/// Per contact point: friction and bounciness from the two colliders' materials. Bullet calls
/// it whenever it adds or refreshes a point, so a swapped material holds from the next step.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int);

/// An engine shape whose bounding box reaches past the shape by its collider's reach. The
/// broadphase and the compound shapes test pairs by these boxes, so two bodies' shapes closer
/// than their reaches are tested, and get their contacts, before they touch.
template <class Base>
struct Reaching : Base {
    using Base::Base;
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
        Base::getAabb(t, lo, hi);
        if (auto* c = static_cast<const ColliderSlot*>(this->getUserPointer())) {
            const btVector3 r(c->reach, c->reach, c->reach);
            lo -= r;
            hi += r;
        }
    }
};

/// A box with a reach. It answers getPlane itself: the engine's inline one reads a plane it
/// leaves unset where the compiler cannot see it is filled.
struct ReachingBox final : Reaching<btBoxShape> {
    using Reaching::Reaching;
    void getPlane(btVector3& normal, btVector3& support, int i) const override {
        btVector4 plane(0, 0, 0, 0);
        getPlaneEquation(plane, i);
        normal = btVector3(plane.getX(), plane.getY(), plane.getZ());
        support = localGetSupportingVertex(-normal);
    }
};

/// The engine shape of a collider (its sizes cut back to sane values, scaled by the object's
/// world scale), or nullptr when it has no geometry.
std::unique_ptr<btCollisionShape> BuildShape(ColliderShape d, Vec3 scale,
                                             const std::vector<Vec3>& points);

}  // namespace detail

/// Everything the world keeps. Its member functions are defined by job: PhysicsWorld.cpp (set-up,
/// the step), PhysicsWorldBodies.cpp, PhysicsWorldColliders.cpp, PhysicsWorldJoints.cpp,
/// PhysicsWorldTriggers.cpp, PhysicsWorldQueries.cpp and PhysicsWorldSync.cpp.
struct PhysicsWorld::Impl {
    using BodySlot = detail::BodySlot;
    using ColliderSlot = detail::ColliderSlot;
    using JointSlot = detail::JointSlot;
    using Pose = detail::Pose;

    detail::PairFilter filter;  // first: the pair cache points at it until the end
    btDefaultCollisionConfiguration config;
    detail::WorldDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Vec3 gravity{0, -9.81f, 0};
    std::map<std::uint64_t, std::unique_ptr<BodySlot>> bodies;
    std::map<std::uint64_t, std::unique_ptr<ColliderSlot>> colliders;
    std::vector<ColliderSlot*> colliderOrder;  // colliders' slots by id, for the per-step passes
    std::map<std::uint64_t, std::unique_ptr<JointSlot>> joints;
    std::vector<JointSlot*> jointOrder;  // joints' slots by id, for the per-step passes
    bool jointOrderStale = true;         // set wherever a slot joins or leaves `joints`
    std::uint64_t nextId = 1;
    bool dirty = true;
    std::vector<BodySlot*> writeOrder;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touching;       // sorted, as reported
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> apartSteps;   // touching, seen apart
    std::optional<std::pair<std::uint64_t, std::uint64_t>> halfEntered;  // enter on its way
    std::vector<std::pair<std::uint64_t, std::uint64_t>> scratchOverlapping, scratchNear;
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed after the next rebuild
    MeshPointSource meshSource;
    int substeps = 1;
    float firstPartShare = 0;
    btScalar boundsMargin = 0;  // the reach of every solid collider of a body
    // The scene of the bodies and colliders, and its hierarchy version when StructureChanged
    // last found every parent as Resolve took it (0 when it has not yet).
    const Scene* scene = nullptr;
    std::uint64_t parentsSeen = 0;

    Impl();
    ~Impl();

    // ---- bringing the engine in line with the scene (PhysicsWorldSync.cpp) ------------------

    /// Up to three passes of Resolve (when something changed) and the pose updates, then the
    /// joint targets.
    void Sync();
    /// Rebuilds what changed: joints dropped, colliders placed on their bodies or the world,
    /// body shapes, joints built, the order bodies are written in.
    void Resolve();
    /// True when something the last Resolve relied on has changed since.
    bool StructureChanged();
    /// The collider slots in id order (as in `colliders`). Slots leave the map only in
    /// Resolve, which lists them anew; one added since makes the sizes differ.
    const std::vector<ColliderSlot*>& ColliderOrder();
    /// The joint slots in id order (as in `joints`), listed anew after a slot joined or left.
    const std::vector<JointSlot*>& JointOrder();
    /// Each body's tree from its nearest body above (bodies in writeOrder, parents first);
    /// returns the bodies whose tree changed.
    std::vector<BodySlot*> AssignTrees(
        const std::unordered_map<const SceneObject*, BodySlot*>& byObject);
    /// Takes an engine object out and puts it back in with the same groups, so the
    /// broadphase finds its pairs anew.
    void ReAdd(btCollisionObject& o);
    /// Drops the engine's pairs the filter no longer allows (their leaves follow at the next
    /// report, as for any pair that stops touching).
    void DropFilteredPairs();

    // ---- bodies (PhysicsWorldBodies.cpp) --------------------------------------------------

    btCollisionShape* ShapeOf(BodySlot& b) { return b.body->getCollisionShape(); }
    void ApplySettings(BodySlot& b);
    void AddToWorld(BodySlot& b);
    void RemoveFromWorld(BodySlot& b);
    void RebuildBodyShape(BodySlot& b);
    /// A body object's world pose, composed on its parent body's pose of this pass when there
    /// is one (bodies are visited parents first), else walked up from the root.
    static Pose PoseOnParent(const BodySlot& b, const Pose BodySlot::*parentPose);
    /// Kinematic bodies take their objects' poses; dynamic bodies moved by hand go there.
    void UpdateBodies();
    void Teleport(BodySlot& b, const Pose& w);
    /// Dynamic bodies move their objects, parents first. Every one is written, resting or not,
    /// since a moved parent would otherwise carry a resting child away.
    void WriteBodies();

    // ---- colliders (PhysicsWorldColliders.cpp) --------------------------------------------

    void RemoveParts(ColliderSlot& c);
    void AddParts(ColliderSlot& c);
    /// The pose of a collider's object in its owner's frame (the owner's world scale kept).
    static Pose RelativePose(const ColliderSlot& c, const Pose& ownerWorld);
    /// Statics follow their objects; triggers follow their bodies; materials are read.
    void UpdateColliders();

    // ---- joints (PhysicsWorldJoints.cpp) --------------------------------------------------

    static BodySlot* LiveSlot(const Rigidbody* r);
    void DropConstraint(JointSlot& j);
    void ApplyMotors(JointSlot& j);
    void BuildConstraint(JointSlot& j);
    void UpdateJoints();

    // ---- triggers (PhysicsWorldTriggers.cpp) ----------------------------------------------

    using Pair = std::pair<std::uint64_t, std::uint64_t>;
    ColliderSlot* Live(std::uint64_t id);
    bool Touching(const Pair& p) const;
    /// The object of the body a collider belongs to, when that is not the collider's own object.
    static SceneObject* BodyObjectOf(const ColliderSlot& c);
    /// One side of an event: the live components of the collider's object, then those of its
    /// body's object. Handlers may change anything, so only what was captured before is used.
    static void Deliver(bool enter, Collider& self, SceneObject* bodyObject, Collider& other);
    /// The collider pairs with a trigger whose shapes overlap, and those within the leave gap.
    void CollectPairs(std::vector<Pair>& overlapping, std::vector<Pair>& near);
    void ReportTriggers();
    /// Ends every reported pair of a collider that is going away, at once. A pair whose enter
    /// reached only its first side so far gets its leave on that side only.
    void LeaveAll(ColliderSlot& gone, bool deliver);
};

}  // namespace rb
