#include "platform/physics/PhysicsWorld.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/core/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {
namespace detail {
namespace {

/// A world pose with the lossy scale, composed the way Transform does.
struct Pose {
    Vec3 p;
    Quat q;
    Vec3 s{1, 1, 1};
};

Pose Compose(const Pose& parent, Vec3 lp, Quat lq, Vec3 ls) {
    return {parent.p + parent.q * Vec3::Scale(parent.s, lp), (parent.q * lq).Normalized(),
            Vec3::Scale(parent.s, ls)};
}

Pose WorldPose(const SceneObject& object) {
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

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(Vec3 v) {
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
bool Finite(Quat q) {
    return Finite(q.w) && Finite(q.x) && Finite(q.y) && Finite(q.z);
}
bool Finite(const Pose& p) {
    return Finite(p.p) && Finite(p.q) && Finite(p.s);
}
/// A value from a scene file or from code, kept within lo..hi; anything not finite is fallback.
float Sane(float v, float lo, float hi, float fallback) {
    return Finite(v) ? Clamp(v, lo, hi) : fallback;
}

bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-6f * (1.0f + std::fabs(a));
}
bool Near(Vec3 a, Vec3 b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}
bool Near(Quat a, Quat b) {
    return Near(a.w, b.w) && Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}
bool SamePose(const Pose& a, const Pose& b) {
    return Near(a.p, b.p) && Near(a.q, b.q) && Near(a.s, b.s);
}

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.q), ToBt(p.p));
}
Quat FromBt(const btMatrix3x3& m) {
    btQuaternion q;
    m.getRotation(q);
    return FromBt(q).Normalized();
}

/// The pose of a shape whose collider has `center`, on an object at `pose`.
btTransform ShapePose(const Pose& pose, Vec3 center) {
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
float PerPart(float share, int parts) {
    if (parts <= 1) return share;
    return static_cast<float>(1.0 - std::pow(1.0 - static_cast<double>(share), 1.0 / parts));
}

/// Drag d per second as Bullet's damping fraction: (1 - b)^dt == 1 / (1 + d·dt) at the fixed step.
float DampingOf(float drag) {
    if (!(drag > 0)) return 0;
    drag = std::min(drag, 1e6f);
    const double dt = Clock::kFixedStep;
    double b = 1.0 - std::pow(1.0 + drag * dt, -1.0 / dt);
    return static_cast<float>(Clamp(b, 0.0, 1.0));
}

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
    int depth = 0;
    MotionState motion;
    std::unique_ptr<btCompoundShape> empty;     // the shape while it has no solid collider
    std::unique_ptr<btCompoundShape> compound;  // the shape of several or offset colliders
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderSlot*> solids;  // by id
    bool shapeDirty = true;
    bool inWorld = false;
    Pose last;  // the object's world pose the world last wrote or read
    Pose now;   // the object's world pose at the latest sync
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
    Pose rel;  // object pose in the owner's frame; static: world
    btTransform offset = btTransform::getIdentity();  // shape pose in the owner's frame or world
    std::unique_ptr<btCollisionShape> shape;          // nullptr: no geometry
    std::unique_ptr<btRigidBody> staticBody;          // a static solid
    std::unique_ptr<btCollisionObject> sensor;        // a trigger
    PhysicsMaterialValues material;
};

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

namespace {

ColliderSlot* ColliderAt(const btCollisionObject* o, int index) {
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
const BodySlot* BodyOf(const btCollisionObject* o) {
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
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        const BodySlot* ba = BodyOf(oa);
        if (ba && ba == BodyOf(ob)) return false;
        bool sensor = oa->getUserIndex() == kSensorObject || ob->getUserIndex() == kSensorObject;
        auto dynamic = [](const btCollisionObject* o) {
            return o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject();
        };
        return sensor || dynamic(oa) || dynamic(ob);
    }
};

/// Per contact point: friction and bounciness from the two colliders' materials. Bullet calls
/// it whenever it adds or refreshes a point, so a swapped material holds from the next step.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    auto* a = static_cast<ColliderSlot*>(w0->getCollisionShape()->getUserPointer());
    auto* b = static_cast<ColliderSlot*>(w1->getCollisionShape()->getUserPointer());
    if (!a || !b || w0->getCollisionShape()->isCompound() || w1->getCollisionShape()->isCompound())
        return true;
    const PhysicsMaterialValues& ma = a->material;
    const PhysicsMaterialValues& mb = b->material;
    cp.m_combinedFriction =
        CombineValue(std::max(ma.dynamicFriction, 0.0f), std::max(mb.dynamicFriction, 0.0f),
                     ma.frictionCombine, mb.frictionCombine);
    cp.m_combinedRestitution = Clamp(
        CombineValue(ma.bounciness, mb.bounciness, ma.bounceCombine, mb.bounceCombine), 0.0f, 1.0f);
    return true;
}

std::unique_ptr<btCollisionShape> BuildShape(ColliderShape d, Vec3 scale,
                                             const std::vector<Vec3>& points) {
    // Sizes come from scene files: anything not finite or absurd is cut back.
    constexpr float kLargest = 1e5f;
    auto size = [](float v) { return Sane(std::fabs(v), 0, kLargest, 0); };
    Vec3 s{size(scale.x), size(scale.y), size(scale.z)};
    d.size = {size(d.size.x), size(d.size.y), size(d.size.z)};
    d.radius = size(d.radius);
    d.height = size(d.height);
    auto axisScale = [&](int a) { return a == 0 ? s.x : (a == 1 ? s.y : s.z); };
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half = Vec3::Scale(d.size, s) * 0.5f;
            float smallest = std::min({half.x, half.y, half.z});
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            box->setMargin(Clamp(smallest * 0.25f, 1e-4f, 0.04f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(d.radius * std::max({s.x, s.y, s.z}), 1e-4f));
        case ColliderShape::Kind::Capsule: {
            int a = d.axis;
            float r = d.radius * std::max(axisScale((a + 1) % 3), axisScale((a + 2) % 3));
            r = std::max(r, 1e-4f);
            float cyl = std::max(d.height * axisScale(a) - 2 * r, 0.0f);
            if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
        case ColliderShape::Kind::ConvexMesh: {
            if (points.empty()) return nullptr;
            auto hull = std::make_unique<btConvexHullShape>();
            for (Vec3 p : points)
                if (Finite(p)) hull->addPoint(ToBt(Vec3::Scale(p, s)), false);
            if (hull->getNumPoints() == 0) return nullptr;
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            if (points.size() <= 32) return hull;
            // Many points make slow contacts: keep the hull's corners only.
            btShapeHull reduced(hull.get());
            reduced.buildHull(hull->getMargin());
            auto small = std::make_unique<btConvexHullShape>(
                reinterpret_cast<const btScalar*>(reduced.getVertexPointer()),
                reduced.numVertices(), static_cast<int>(sizeof(btVector3)));
            small->setMargin(0.01f);
            return small;
        }
    }
    return nullptr;
}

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
    if (x.Length() < 0.5f) x = {1, 0, 0};
    Vec3 y = secondary - x * Vec3::Dot(secondary, x);
    y = y.Normalized();
    if (y.Length() < 0.5f) {
        Vec3 trial = std::fabs(x.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
        y = (trial - x * Vec3::Dot(trial, x)).Normalized();
    }
    Vec3 z = Vec3::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

struct NearestRay final : btCollisionWorld::RayResultCallback {
    bool includeTriggers = false;
    int child = -1;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return includeTriggers || o->getUserIndex() != kSensorObject;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

}  // namespace
}  // namespace detail

using namespace detail;

struct PhysicsWorld::Impl {
    PairFilter filter;  // first: the pair cache points at it until the end
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Vec3 gravity{0, -9.81f, 0};
    std::map<std::uint64_t, std::unique_ptr<BodySlot>> bodies;
    std::map<std::uint64_t, std::unique_ptr<ColliderSlot>> colliders;
    std::map<std::uint64_t, std::unique_ptr<JointSlot>> joints;
    std::uint64_t nextId = 1;
    bool dirty = true;
    std::vector<BodySlot*> writeOrder;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touching;       // sorted, as reported
    std::optional<std::pair<std::uint64_t, std::uint64_t>> halfEntered;  // enter on its way
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed after the next rebuild
    MeshPointSource meshSource;
    int substeps = 1;

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(gravity));
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_numIterations = 10;
        info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        gContactAddedCallback = &CombineMaterials;
    }

    ~Impl() {
        for (auto& [id, j] : joints) DropConstraint(*j);
        for (auto& [id, c] : colliders) RemoveParts(*c);
        for (auto& [id, b] : bodies)
            if (b->body && b->inWorld) world.removeRigidBody(b->body.get());
        joints.clear();
        for (auto& [id, b] : bodies) b->body.reset();
        bodies.clear();
        colliders.clear();
    }

    // ---- bodies -------------------------------------------------------------------------

    btCollisionShape* ShapeOf(BodySlot& b) { return b.body->getCollisionShape(); }

    void ApplySettings(BodySlot& b) {
        const Rigidbody& r = *b.rb;
        btRigidBody& body = *b.body;
        const float mass = Sane(r.mass_, 1e-4f, 1e9f, 1.0f);
        int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (r.isKinematic_) {
            body.setMassProps(0, btVector3(0, 0, 0));
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setCollisionFlags(flags);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            btCollisionShape* shape = ShapeOf(b);
            bool none = shape == b.empty.get();
            if (!none) shape->calculateLocalInertia(mass, inertia);
            if (none || !(inertia.x() > 0) || !(inertia.y() > 0) || !(inertia.z() > 0)) {
                float i = 0.1f * mass;  // a solid ball of radius 0.5
                inertia.setValue(i, i, i);
            }
            body.setMassProps(mass, inertia);
            flags &=
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setCollisionFlags(flags);
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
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
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.setSleepingThresholds(0.05f, 0.05f);
        body.activate(true);
    }

    void AddToWorld(BodySlot& b) {
        if (b.inWorld) return;
        world.addRigidBody(b.body.get(), kGroupBody, kMaskBody);
        b.inWorld = true;
        // addRigidBody resets gravity from the world's; keep the body's own choice.
        if (!b.rb->useGravity_) b.body->setGravity(btVector3(0, 0, 0));
    }

    void RemoveFromWorld(BodySlot& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void RebuildBodyShape(BodySlot& b) {
        bool was = b.inWorld;
        RemoveFromWorld(b);
        std::vector<ColliderSlot*> solids;
        for (ColliderSlot* c : b.solids)
            if (c->shape) solids.push_back(c);
        btCollisionShape* shape = b.empty.get();
        std::unique_ptr<btCompoundShape> compound;
        if (solids.size() == 1 && solids[0]->offset == btTransform::getIdentity()) {
            shape = solids[0]->shape.get();
        } else if (!solids.empty()) {
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
            for (ColliderSlot* c : solids) compound->addChildShape(c->offset, c->shape.get());
            shape = compound.get();
        }
        b.body->setCollisionShape(shape);
        if (b.compound) retired.push_back(std::move(b.compound));
        b.compound = std::move(compound);
        ApplySettings(b);
        b.shapeDirty = false;
        (void)was;
        if (!b.dead) AddToWorld(b);
    }

    // ---- colliders ----------------------------------------------------------------------

    void RemoveParts(ColliderSlot& c) {
        if (c.owner && !c.trigger) {
            std::erase(c.owner->solids, &c);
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

    void AddParts(ColliderSlot& c) {
        if (!c.shape) return;
        if (c.trigger) {
            c.sensor = std::make_unique<btCollisionObject>();
            c.sensor->setCollisionShape(c.shape.get());
            c.sensor->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
            c.sensor->forceActivationState(DISABLE_DEACTIVATION);
            c.sensor->setUserIndex(kSensorObject);
            c.sensor->setUserPointer(&c);
            c.sensor->setWorldTransform(c.owner ? c.owner->body->getWorldTransform() * c.offset
                                                : c.offset);
            if (c.owner)
                world.addCollisionObject(c.sensor.get(), kGroupBody, kMaskBody);
            else
                world.addCollisionObject(c.sensor.get(), kGroupStatic, kMaskStatic);
        } else if (c.owner) {
            auto& list = c.owner->solids;
            list.insert(std::upper_bound(list.begin(), list.end(), &c,
                                         [](auto* a, auto* b) { return a->id < b->id; }),
                        &c);
            c.owner->shapeDirty = true;
        } else {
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

    /// The pose of a collider's object in its owner's frame (the owner's world scale kept).
    static Pose RelativePose(const ColliderSlot& c, const Pose& ownerWorld) {
        Pose rel{{}, {}, ownerWorld.s};
        // chain holds the collider's object first; the owner's child comes last.
        for (auto it = c.chain.rbegin(); it != c.chain.rend(); ++it) {
            const Transform& t = (*it)->GetTransform();
            rel = Compose(rel, t.LocalPosition(), t.LocalRotation(), t.LocalScale());
        }
        return rel;
    }

    void Resolve() {
        dirty = false;
        // Joints lose their constraint when a body went or a frame setting changed.
        for (auto it = joints.begin(); it != joints.end();) {
            JointSlot& j = *it->second;
            if (j.c && (j.own->dead || (j.connected && j.connected->dead) ||
                        j.joint->Version() != j.builtVersion))
                DropConstraint(j);
            it = j.dead ? joints.erase(it) : std::next(it);
        }
        std::unordered_map<const SceneObject*, BodySlot*> byObject;
        std::unordered_map<BodySlot*, Pose> ownerPose;
        for (auto& [id, b] : bodies)
            if (!b->dead) byObject.emplace(b->object, b.get());

        for (auto& [id, cp] : colliders) {
            ColliderSlot& c = *cp;
            if (c.dead) {
                RemoveParts(c);
                c.owner = nullptr;
                continue;
            }
            BodySlot* owner = nullptr;
            std::vector<const SceneObject*> chain;
            for (const SceneObject* o = &c.collider->Owner(); o; o = o->Parent()) {
                if (auto f = byObject.find(o); f != byObject.end()) {
                    owner = f->second;
                    break;
                }
                chain.push_back(o);
            }
            Pose rel;
            if (owner) {
                auto [pit, fresh] = ownerPose.try_emplace(owner);
                if (fresh) pit->second = WorldPose(*owner->object);
                c.chain = std::move(chain);
                rel = RelativePose(c, pit->second);
            } else {
                c.chain = std::move(chain);
                rel = WorldPose(c.collider->Owner());
            }
            const bool trigger = c.collider->IsTrigger();
            const std::uint32_t version = c.collider->Version();
            const bool shapeChanged =
                !c.built || version != c.builtVersion || !Near(rel.s, c.rel.s);
            const bool placeChanged = shapeChanged || owner != c.owner || trigger != c.trigger ||
                                      (owner && !SamePose(rel, c.rel));
            if (!placeChanged) continue;
            RemoveParts(c);
            if (shapeChanged) {
                if (c.shape) retired.push_back(std::move(c.shape));
                ColliderShape d = c.collider->Shape();
                std::vector<Vec3> points;
                if (d.points) points = *d.points;
                if (d.kind == ColliderShape::Kind::ConvexMesh && points.empty() && meshSource)
                    points = meshSource(c.collider->Owner());
                c.shape = BuildShape(d, rel.s, points);
                if (c.shape) c.shape->setUserPointer(&c);
                c.builtVersion = version;
            }
            c.owner = owner;
            c.trigger = trigger;
            c.rel = rel;
            c.offset = ShapePose(rel, c.collider->Center());
            AddParts(c);
            c.built = true;
        }

        for (auto it = bodies.begin(); it != bodies.end();) {
            BodySlot& b = *it->second;
            if (b.dead) {
                it = bodies.erase(it);
                continue;
            }
            if (b.shapeDirty || !b.inWorld) RebuildBodyShape(b);
            b.parent = b.object->Parent();
            auto pb = byObject.find(b.parent);
            b.parentBody = pb != byObject.end() ? pb->second : nullptr;
            b.depth = 0;
            for (const SceneObject* o = b.parent; o; o = o->Parent()) ++b.depth;
            ++it;
        }
        for (auto it = colliders.begin(); it != colliders.end();)
            it = it->second->dead ? colliders.erase(it) : std::next(it);
        retired.clear();

        for (auto& [id, j] : joints)
            if (!j->c) BuildConstraint(*j);

        writeOrder.clear();
        for (auto& [id, b] : bodies) writeOrder.push_back(b.get());
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](const BodySlot* a, const BodySlot* b) { return a->depth < b->depth; });
    }

    /// True when something the last Resolve relied on has changed since.
    bool StructureChanged() {
        for (auto& [id, b] : bodies)
            if (!b->dead && b->object->Parent() != b->parent) return true;
        for (auto& [id, cp] : colliders) {
            const ColliderSlot& c = *cp;
            if (c.dead || !c.built || c.collider->Version() != c.builtVersion ||
                c.collider->IsTrigger() != c.trigger)
                return true;
            const SceneObject* o = &c.collider->Owner();
            for (const SceneObject* link : c.chain) {
                if (o != link) return true;
                o = o->Parent();
            }
            if (o != (c.owner ? c.owner->object : nullptr)) return true;
            if (c.owner) {
                if (c.owner->dead) return true;
                Pose rel = c.chain.empty() ? Pose{{}, {}, c.owner->last.s}
                                           : RelativePose(c, c.owner->last);
                if (!SamePose(rel, c.rel)) return true;
            }
        }
        for (auto& [id, j] : joints)
            if (j->c && j->joint->Version() != j->builtVersion) return true;
        return false;
    }

    /// A body object's world pose, composed on its parent body's pose of this pass when there
    /// is one (bodies are visited parents first), else walked up from the root.
    static Pose PoseOnParent(const BodySlot& b, const Pose BodySlot::*parentPose) {
        const BodySlot* pb = b.parentBody;
        if (!pb || pb->dead || !pb->inWorld) return WorldPose(*b.object);
        const Transform& t = b.object->GetTransform();
        return Compose(pb->*parentPose, t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    }

    /// Kinematic bodies take their objects' poses; dynamic bodies moved by hand go there.
    void UpdateBodies() {
        for (BodySlot* bp : writeOrder) {
            BodySlot& b = *bp;
            if (b.dead || !b.inWorld) continue;
            Pose w = PoseOnParent(b, &BodySlot::now);
            b.now = w;
            if (!Finite(w)) continue;  // an object moved to nowhere: the body stays
            if (!Near(w.s, b.last.s)) dirty = true;
            if (b.rb->isKinematic_) {
                btTransform t = ToBt(w);
                b.motion.pose = t;
                b.body->setWorldTransform(t);
                b.last = w;
            } else if (!SamePose(w, b.last)) {
                Teleport(b, w);
            }
        }
    }

    void Teleport(BodySlot& b, const Pose& w) {
        if (!Finite(w)) return;
        btTransform t = ToBt(w);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.motion.pose = t;
        b.body->activate(true);
        if (b.inWorld) world.updateSingleAabb(b.body.get());
        b.last = w;
    }

    /// Statics follow their objects; triggers follow their bodies; materials are read.
    void UpdateColliders() {
        for (auto& [id, cp] : colliders) {
            ColliderSlot& c = *cp;
            if (c.dead || !c.built) continue;
            c.material = c.collider->EffectiveMaterial();
            if (!c.owner) {
                Pose w = WorldPose(c.collider->Owner());
                if (SamePose(w, c.rel) || !Finite(w)) continue;
                if (!Near(w.s, c.rel.s)) {
                    dirty = true;
                    continue;
                }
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

    /// Dynamic bodies move their objects, parents first. Every one is written, resting or not,
    /// since a moved parent would otherwise carry a resting child away.
    void WriteBodies() {
        for (BodySlot* b : writeOrder) {
            if (b->dead || !b->inWorld || b->rb->isKinematic_) continue;
            const btTransform& t = b->body->getWorldTransform();
            Transform& tr = b->object->GetTransform();
            const SceneObject* parent = b->object->Parent();
            const BodySlot* pb = b->parentBody;
            Pose par = (pb && !pb->dead && pb->inWorld) ? pb->last
                                                        : (parent ? WorldPose(*parent) : Pose{});
            Quat inv = par.q.Inverse();
            Vec3 d = inv * (FromBt(t.getOrigin()) - par.p);
            auto safe = [](float v) { return std::fabs(v) < 1e-12f ? 1.0f : v; };
            tr.SetLocalPosition({d.x / safe(par.s.x), d.y / safe(par.s.y), d.z / safe(par.s.z)});
            tr.SetLocalRotation(inv * FromBt(t.getRotation()));
            b->last = Compose(par, tr.LocalPosition(), tr.LocalRotation(), tr.LocalScale());
        }
    }

    // ---- joints -------------------------------------------------------------------------

    static BodySlot* LiveSlot(const Rigidbody* r) {
        if (!r || !r->link_.Live()) return nullptr;
        BodySlot* s = r->link_.slot;
        return (s && !s->dead && s->inWorld) ? s : nullptr;
    }

    void DropConstraint(JointSlot& j) {
        if (!j.c) return;
        world.removeConstraint(j.c.get());
        j.c.reset();
        j.own = j.connected = nullptr;
        j.targetSent = false;
    }

    void ApplyMotors(JointSlot& j) {
        const Joint& joint = *j.joint;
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

    void BuildConstraint(JointSlot& j) {
        Joint& joint = *j.joint;
        Rigidbody* ownBody = joint.Owner().GetComponent<Rigidbody>();
        if (!ownBody && !j.reported) {
            j.reported = true;
            Log::Error("Joint on '" + joint.Owner().Path() + "' has no Rigidbody on its object");
        }
        BodySlot* own = LiveSlot(ownBody);
        if (!own || joint.ConnectedBodyLost()) return;
        BodySlot* connected = nullptr;
        if (Rigidbody* other = joint.ConnectedBody()) {
            connected = LiveSlot(other);
            if (!connected || connected == own) return;
        }
        if (!ParseOrder(joint.RotateOrder(), j.order))
            Log::Error("Joint on '" + joint.Owner().Path() + "': unknown rotate order '" +
                       joint.RotateOrder() + "', using XYZ");
        Vec3 anchor = Finite(joint.Anchor()) ? joint.Anchor() : Vec3{};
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
            btTransform frameOther =
                btTransform(ToBt(rest.rotation), ToBt(rest.position)) * frameOwn;
            j.c = std::make_unique<btGeneric6DofSpring2Constraint>(*connected->body, *own->body,
                                                                   frameOther, frameOwn, j.order);
        } else {
            // The world side: the rest rotation, with the anchor where the body stands now.
            btTransform frameWorld(btMatrix3x3(ToBt(rest.rotation)) * frameOwn.getBasis(),
                                   ownWorld * frameOwn.getOrigin());
            j.c = std::make_unique<btGeneric6DofSpring2Constraint>(*own->body, frameOwn, j.order);
            j.c->setFrames(frameWorld, frameOwn);
        }
        j.c->setLinearLowerLimit(btVector3(0, 0, 0));
        j.c->setLinearUpperLimit(btVector3(0, 0, 0));
        j.c->setAngularLowerLimit(btVector3(1, 1, 1));
        j.c->setAngularUpperLimit(btVector3(-1, -1, -1));
        ApplyMotors(j);
        world.addConstraint(j.c.get(), !joint.EnableCollision());
        j.own = own;
        j.connected = connected;
        j.builtVersion = joint.Version();
        j.targetSent = false;
    }

    void UpdateJoints() {
        for (auto& [id, jp] : joints) {
            JointSlot& j = *jp;
            if (!j.c) continue;
            if (j.joint->MotorVersion() != j.motorVersion) ApplyMotors(j);
            Quat q = j.joint->TargetRotation();
            if ((j.targetSent && q == j.sent) || !Finite(q)) continue;
            btVector3 e = EulerOf(btMatrix3x3(ToBt(q.Inverse())), j.order);
            for (int i = 0; i < 3; ++i) j.c->setServoTarget(3 + i, e[i]);
            j.sent = q;
            j.targetSent = true;
        }
    }

    // ---- triggers -----------------------------------------------------------------------

    using Pair = std::pair<std::uint64_t, std::uint64_t>;

    ColliderSlot* Live(std::uint64_t id) {
        auto it = colliders.find(id);
        return (it != colliders.end() && !it->second->dead) ? it->second.get() : nullptr;
    }

    bool Touching(const Pair& p) const {
        return std::binary_search(touching.begin(), touching.end(), p);
    }

    /// The object of the body a collider belongs to, when that is not the collider's own object.
    static SceneObject* BodyObjectOf(const ColliderSlot& c) {
        if (!c.owner || c.owner->dead || c.owner->object == &c.collider->Owner()) return nullptr;
        return c.owner->object;
    }

    /// One side of an event: the live components of the collider's object, then those of its
    /// body's object. Handlers may change anything, so only what was captured before is used.
    static void Deliver(bool enter, Collider& self, SceneObject* bodyObject, Collider& other) {
        const char* hook = enter ? "OnTriggerEnter" : "OnTriggerLeave";
        auto call = [&](Component& c) {
            if (enter)
                c.OnTriggerEnter(other);
            else
                c.OnTriggerLeave(other);
        };
        SceneObject& object = self.Owner();
        Scene& scene = object.GetScene();
        if (scene.IsTearingDown()) return;  // nothing hears contacts of a scene being freed
        scene.ForEachLive(object, hook, call);
        if (bodyObject) scene.ForEachLive(*bodyObject, hook, call);
    }

    void CollectPairs(std::vector<Pair>& now) {
        now.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (a->getUserIndex() != kSensorObject && b->getUserIndex() != kSensorObject) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > 0) continue;
                ColliderSlot* ca = ColliderAt(a, pt.m_index0);
                ColliderSlot* cb = ColliderAt(b, pt.m_index1);
                if (!ca || !cb || ca == cb || ca->dead || cb->dead) continue;
                now.emplace_back(std::min(ca->id, cb->id), std::max(ca->id, cb->id));
            }
        }
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
    }

    void ReportTriggers() {
        std::vector<Pair> now, leaves, enters;
        CollectPairs(now);
        std::set_difference(touching.begin(), touching.end(), now.begin(), now.end(),
                            std::back_inserter(leaves));
        std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(),
                            std::back_inserter(enters));
        for (const Pair& p : leaves) {
            auto it = std::lower_bound(touching.begin(), touching.end(), p);
            if (it == touching.end() || *it != p) continue;  // ended meanwhile
            touching.erase(it);
            ColliderSlot* a = Live(p.first);
            ColliderSlot* b = Live(p.second);
            if (!a || !b) continue;
            Collider& ca = *a->collider;
            Collider& cb = *b->collider;
            SceneObject* oa = BodyObjectOf(*a);
            SceneObject* ob = BodyObjectOf(*b);
            Deliver(false, ca, oa, cb);
            Deliver(false, cb, ob, ca);
        }
        for (const Pair& p : enters) {
            ColliderSlot* a = Live(p.first);
            ColliderSlot* b = Live(p.second);
            if (!a || !b || Touching(p)) continue;
            touching.insert(std::lower_bound(touching.begin(), touching.end(), p), p);
            Collider& ca = *a->collider;
            Collider& cb = *b->collider;
            SceneObject* oa = BodyObjectOf(*a);
            SceneObject* ob = BodyObjectOf(*b);
            halfEntered = p;
            Deliver(true, ca, oa, cb);
            halfEntered.reset();
            if (Touching(p)) Deliver(true, cb, ob, ca);
        }
    }

    /// Ends every reported pair of a collider that is going away, at once. A pair whose enter
    /// reached only its first side so far gets its leave on that side only.
    void LeaveAll(ColliderSlot& gone, bool deliver) {
        std::vector<Pair> ended;
        std::erase_if(touching, [&](const Pair& p) {
            if (p.first != gone.id && p.second != gone.id) return false;
            ended.push_back(p);
            return true;
        });
        if (!deliver || ended.empty()) return;
        struct Side {
            Collider* collider;
            SceneObject* bodyObject;
        };
        struct Leave {
            Side other;
            bool toOther;
            bool toSelf;
        };
        Collider& self = *gone.collider;
        SceneObject* selfBody = BodyObjectOf(gone);
        std::vector<Leave> leaves;
        for (const Pair& p : ended) {
            ColliderSlot* other = Live(p.first == gone.id ? p.second : p.first);
            if (!other) continue;
            bool half = halfEntered && *halfEntered == p;
            bool goneFirst = p.first == gone.id;
            leaves.push_back(
                {{other->collider, BodyObjectOf(*other)}, !half || !goneFirst, !half || goneFirst});
        }
        for (const Leave& l : leaves) {
            if (l.toOther) Deliver(false, *l.other.collider, l.other.bodyObject, self);
            if (l.toSelf) Deliver(false, self, selfBody, *l.other.collider);
        }
    }

    // ---- queries ------------------------------------------------------------------------

    void Sync() {
        for (int pass = 0; pass < 3; ++pass) {
            if (!dirty) dirty = StructureChanged();
            if (dirty) Resolve();
            UpdateBodies();
            UpdateColliders();
            if (!dirty) break;
        }
        UpdateJoints();
    }
};

PhysicsWorld::PhysicsWorld() : life_(std::make_shared<char>(0)), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    life_.reset();
}

void PhysicsWorld::FixedStep(Scene&, double dt) {
    Impl& m = *impl_;
    m.Sync();
    // Several short engine steps per fixed step: fast limbs move less between two collision
    // checks, so they meet a contact before they are deep inside the other body.
    const btScalar sub = static_cast<btScalar>(dt / m.substeps);
    if (m.substeps == 1) {
        m.world.stepSimulation(sub, 0, sub);
    } else {
        // The engine clears forces after each part; a force added for this step acts in all.
        struct Held {
            btRigidBody* body;
            btVector3 force, torque;
        };
        std::vector<Held> held;
        for (auto& [id, b] : m.bodies)
            if (b->body && b->inWorld && !b->body->isStaticOrKinematicObject() &&
                (!b->body->getTotalForce().isZero() || !b->body->getTotalTorque().isZero()))
                held.push_back(
                    {b->body.get(), b->body->getTotalForce(), b->body->getTotalTorque()});
        for (int i = 0; i < m.substeps; ++i) {
            if (i > 0)
                for (const Held& h : held) {
                    h.body->applyCentralForce(h.force);
                    h.body->applyTorque(h.torque);
                }
            m.world.stepSimulation(sub, 0, sub);
        }
    }
    m.WriteBodies();
    m.ReportTriggers();
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
    return impl_->world;
}

void PhysicsWorld::Sync() {
    impl_->Sync();
}

Vec3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    Impl& m = *impl_;
    m.gravity = gravity;
    m.world.setGravity(ToBt(gravity));
    for (auto& [id, b] : m.bodies)
        if (!b->dead && b->rb->useGravity_) {
            b->body->setGravity(ToBt(gravity));
            b->body->activate(true);
        }
}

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
            if (pt.getDistance() > 0) continue;
            const ColliderSlot* ca = ColliderAt(a, pt.m_index0);
            const ColliderSlot* cb = ColliderAt(b, pt.m_index1);
            if (!ca || !cb || ca->dead || cb->dead || ca->trigger || cb->trigger) continue;
            const float depth = -pt.getDistance();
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

int PhysicsWorld::Substeps() const {
    return impl_->substeps;
}

void PhysicsWorld::SetSubsteps(int substeps) {
    impl_->substeps = std::clamp(substeps, 1, 16);
    // Contacts push out of a penetration by the same share per fixed step, not per part: a part
    // of a quarter step pushing as hard as a whole step would bounce bodies off the ground.
    btContactSolverInfo& info = impl_->world.getSolverInfo();
    info.m_erp = PerPart(kContactErp, impl_->substeps);
    info.m_erp2 = PerPart(kContactErp2, impl_->substeps);
    for (auto& [id, j] : impl_->joints)
        if (j->c) impl_->ApplyMotors(*j);
}

int PhysicsWorld::SolverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    impl_->world.getSolverInfo().m_numIterations = std::max(iterations, 1);
}

void PhysicsWorld::SetMeshPointSource(MeshPointSource source) {
    impl_->meshSource = std::move(source);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool includeTriggers) {
    Impl& m = *impl_;
    Vec3 dir = direction.Normalized();
    if (!Finite(origin) || !Finite(dir) || dir.Length() < 0.5f || !(maxDistance > 0))
        return std::nullopt;
    float length = std::min(maxDistance, 1e6f);
    m.Sync();
    m.world.updateAabbs();
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * length);
    NearestRay cb;
    cb.includeTriggers = includeTriggers;
    m.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    const btCollisionObject* o = cb.m_collisionObject;
    ColliderSlot* slot = nullptr;
    if (o->getUserIndex() == kBodyObject)
        slot = ColliderAt(o, cb.child);
    else if (o->getUserIndex() == kStaticObject || o->getUserIndex() == kSensorObject)
        slot = static_cast<ColliderSlot*>(o->getUserPointer());
    if (!slot || slot->dead) return std::nullopt;
    RaycastHit hit;
    hit.collider = slot->collider;
    hit.object = &slot->collider->Owner();
    hit.body = (slot->owner && !slot->owner->dead) ? slot->owner->rb : nullptr;
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(cb.normal).Normalized();
    return hit;
}

Ray PhysicsWorld::ScreenPointRay(Vec3 cameraPosition, Quat cameraRotation, float verticalFovDeg,
                                 Vec2 screenSize, Vec2 screenPoint) {
    return rb::ScreenPointRay(cameraPosition, cameraRotation, verticalFovDeg, screenSize,
                              screenPoint);
}

std::uint64_t PhysicsWorld::StateHash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        std::uint32_t bits;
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
    for (auto& [id, b] : impl_->bodies) n += (!b->dead && b->inWorld) ? 1 : 0;
    return n;
}

std::size_t PhysicsWorld::ColliderCount() const {
    std::size_t n = 0;
    for (auto& [id, c] : impl_->colliders) n += c->dead ? 0 : 1;
    return n;
}

std::size_t PhysicsWorld::ConstraintCount() const {
    return static_cast<std::size_t>(impl_->world.getNumConstraints());
}

std::size_t PhysicsWorld::EngineObjectCount() const {
    return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& r) {
    if (r.link_.Live()) return;
    Impl& m = *impl_;
    auto slot = std::make_unique<BodySlot>();
    BodySlot& b = *slot;
    b.rb = &r;
    b.id = m.nextId++;
    b.object = &r.Owner();
    b.last = WorldPose(*b.object);
    b.motion.pose = ToBt(b.last);
    b.empty = std::make_unique<btCompoundShape>();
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
    for (auto& [id, j] : m.joints)
        if (j->own == b || j->connected == b) m.DropConstraint(*j);
    m.RemoveFromWorld(*b);
    b->dead = true;
    b->rb = nullptr;
    std::erase(m.writeOrder, b);
    m.dirty = true;
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.link_.Live()) return;
    Impl& m = *impl_;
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
    m.LeaveAll(*s, deliverLeaves);
    s->collider = nullptr;
    m.dirty = true;
}

void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.link_.Live()) return;
    Impl& m = *impl_;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &joint;
    slot->id = m.nextId++;
    joint.link_.world = this;
    joint.link_.worldLife = life_;
    joint.link_.slot = slot.get();
    m.joints.emplace(slot->id, std::move(slot));
    m.dirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    Impl& m = *impl_;
    JointSlot* j = joint.link_.slot;
    joint.link_.Clear();
    if (!j) return;
    m.DropConstraint(*j);
    m.joints.erase(j->id);
}

// ---- live body changes --------------------------------------------------------------------

void PhysicsWorld::BodySettingsChanged(Rigidbody& r) {
    BodySlot* b = r.link_.slot;
    if (!b || b->dead) return;
    impl_->ApplySettings(*b);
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
    m.RemoveFromWorld(*b);
    m.ApplySettings(*b);
    // Start from where the object stands, with no motion left from the old mode.
    Pose w = WorldPose(*b->object);
    btTransform t = ToBt(w);
    b->body->setWorldTransform(t);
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

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& r) const {
    return FromBt(r.link_.slot->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& r, Vec3 v) {
    btRigidBody& body = *r.link_.slot->body;
    body.setLinearVelocity(ToBt(v));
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

Quat PhysicsWorld::JointCurrentRotation(const Joint& joint) const {
    const JointSlot* j = joint.link_.slot;
    if (!j || !j->c) return Quat{};
    const btGeneric6DofSpring2Constraint& c = *j->c;
    btTransform a = c.getRigidBodyA().getCenterOfMassTransform() * c.getFrameOffsetA();
    btTransform b = c.getRigidBodyB().getCenterOfMassTransform() * c.getFrameOffsetB();
    btMatrix3x3 rel = a.getBasis().transpose() * b.getBasis();
    return FromBt(rel).Inverse();
}

bool PhysicsWorld::JointBuilt(const Joint& joint) const {
    const JointSlot* j = joint.link_.slot;
    return j && j->c;
}

}  // namespace rb
