// Could a robot be one articulated (reduced-coordinate) body instead of 14 rigid bodies held by
// 13 six-row joints? Two robots of the shipped prefab, nothing else but a floor, stand face to
// face, are driven into each other at the game's walking speed and swing their arms; each is
// built two ways and only the physics is stepped (no animator, no game components):
//   BM_RigidRobots/I      the game's build: its Rigidbody, Joint and collider components in our
//                         physics layer, I solver iterations, the scene's contact distance,
//                         bounds margin and one part per step.
//   BM_MultibodyRobots/I  each robot one btMultiBody: the Balance body as a floating base, every
//                         other body a link on a spherical joint at the prefab's anchor, driven
//                         by a spherical joint motor of the joint's strength; the same shapes,
//                         masses and inertias, the same contact distance, bounds margin and
//                         distance test for box and sphere pairs of the two robots, the same
//                         hand, pelvis and ground sensors; I solver iterations.
// The drive follows the game's: every step the pelvis's z velocity is set to 8 u/s toward the
// other robot and every body of the robot gets the same change. The joint targets: the
// shoulders and elbows swing back and forth (arms in opposite phase), every other joint holds
// the rest pose.
// Counters (means over the timed steps): step_us (the whole step: drive, targets, our layer or
// the sensors' moves, and the engine), engine_us (the engine's own step, between its pre- and
// post-tick callbacks), err_med_deg / err_p90_deg (angle between every joint's target and its
// pose, every step), arm_err_med_deg (the four arm joints), overlap_p99 / overlap_max (deepest
// point between the two robots over the steps where they touch), touching (share of steps
// they touch), pelvis_y_min (lowest pelvis over the run: the robots stayed up) and gap_z
// (mean distance of the pelvises along z: they kept pressing into each other).

#include <BulletDynamics/Featherstone/btMultiBody.h>
#include <BulletDynamics/Featherstone/btMultiBodyConstraintSolver.h>
#include <BulletDynamics/Featherstone/btMultiBodyDynamicsWorld.h>
#include <BulletDynamics/Featherstone/btMultiBodyLinkCollider.h>
#include <BulletDynamics/Featherstone/btMultiBodySphericalJointMotor.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../tests/fight/RobotTestRig.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/sceneio/LoadOptions.hpp"

namespace {

using namespace rb;
using MbClock = std::chrono::steady_clock;

constexpr double kStep = 0.02;
constexpr float kDriveSpeed = 8.0f;         // the game's walk, u/s along z
constexpr float kApart = 1.0f;              // pelvis to pelvis at the start, along z
constexpr int kSettleSteps = 25;            // standing, arms swinging, before the drive starts
constexpr double kSwingHz = 1.5;            // arm swings per second
constexpr float kShoulderSwingDeg = 45.0f;  // about a 45° forward lift: 0° to 90°
constexpr float kElbowSwingDeg = 35.0f;     // about a 35° bend: 0° to 70°

double MbMicros(MbClock::time_point a, MbClock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

/// The scene's stepping settings, read from the shipped main scene.
struct Stepping {
    int substeps = 1;
    bool ownTreeTriggers = true;
    float contactDistance = 0;
    float boundsMargin = 0;
    int solverIterations = 10;
    bool splitImpulse = true;
};

bool FindStepping(const nlohmann::json& j, Stepping& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "PhysicsStepping" && j.contains("fields")) {
            const nlohmann::json& f = j["fields"];
            out.substeps = f.value("substeps", out.substeps);
            out.ownTreeTriggers = f.value("ownTreeTriggers", out.ownTreeTriggers);
            out.contactDistance = f.value("contactDistance", out.contactDistance);
            out.boundsMargin = f.value("boundsMargin", out.boundsMargin);
            out.solverIterations = f.value("solverIterations", out.solverIterations);
            out.splitImpulse = f.value("splitImpulse", out.splitImpulse);
            return true;
        }
        for (const auto& [key, value] : j.items())
            if (FindStepping(value, out)) return true;
    } else if (j.is_array()) {
        for (const nlohmann::json& v : j)
            if (FindStepping(v, out)) return true;
    }
    return false;
}

const Stepping& SceneStepping() {
    static const Stepping s = [] {
        Stepping r;
        std::ifstream in(LoadOptions::DefaultAssetRoot() / "scenes" / "main.json");
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (!doc.is_discarded()) FindStepping(doc, r);
        return r;
    }();
    return s;
}

/// The rotation of a body relative to its joint's connected body that the motion asks for at
/// time t (rest = identity), by the body's object name.
Quat MotionTarget(const std::string& name, double t, bool swing) {
    if (!swing) return Quat{};
    const bool left = name.size() > 2 && name.compare(name.size() - 2, 2, ".L") == 0;
    const double phase = 2.0 * M_PI * kSwingHz * t + (left ? 0.0 : M_PI);
    const float wave = static_cast<float>(std::sin(phase));
    // A turn about -x swings a hanging limb forward (toward +z, the robot's front).
    if (name.rfind("UpperArm", 0) == 0)
        return Quat::AxisAngle({1, 0, 0}, -kShoulderSwingDeg * (1.0f + wave));
    if (name.rfind("LowerArm", 0) == 0)
        return Quat::AxisAngle({1, 0, 0}, -kElbowSwingDeg * (1.0f + wave));
    return Quat{};
}

bool IsArm(const std::string& name) {
    return name.rfind("UpperArm", 0) == 0 || name.rfind("LowerArm", 0) == 0;
}

/// Sorted samples and their quantiles.
struct Samples {
    std::vector<float> v;
    void Add(float x) { v.push_back(x); }
    float Quantile(double q) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
        return v[std::min(i, v.size() - 1)];
    }
    float Max() { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

/// Times the engine's own step through its pre- and post-tick callbacks.
struct EngineTimer {
    MbClock::time_point start;
    double us = 0;
    static void Pre(btDynamicsWorld* w, btScalar) {
        static_cast<EngineTimer*>(w->getWorldUserInfo())->start = MbClock::now();
    }
    static void Post(btDynamicsWorld* w, btScalar) {
        auto* t = static_cast<EngineTimer*>(w->getWorldUserInfo());
        t->us += MbMicros(t->start, MbClock::now());
    }
    void Attach(btDynamicsWorld& w) {
        w.setInternalTickCallback(&Pre, this, true);
        w.setInternalTickCallback(&Post, this, false);
    }
};

/// Every contact point the engine keeps (robots, floor and sensors).
int ContactPoints(btDispatcher& d) {
    int n = 0;
    for (int i = 0; i < d.getNumManifolds(); ++i)
        n += d.getInternalManifoldPointer()[i]->getNumContacts();
    return n;
}

/// What every run reports, gathered step by step.
struct Tally {
    double stepUs = 0, engineUs = 0;
    long steps = 0, touchingSteps = 0;
    double points = 0;  // contact points in the engine's manifolds, summed over steps
    Samples err, armErr, overlap;
    float pelvisYMin = 1e9f;
    double gap = 0;

    void Report(benchmark::State& state) {
        const double n = static_cast<double>(std::max(steps, 1L));
        state.counters["step_us"] = stepUs / n;
        state.counters["engine_us"] = engineUs / n;
        state.counters["err_med_deg"] = err.Quantile(0.5);
        state.counters["err_p90_deg"] = err.Quantile(0.9);
        state.counters["arm_err_med_deg"] = armErr.Quantile(0.5);
        state.counters["overlap_p99"] = overlap.Quantile(0.99);
        state.counters["overlap_max"] = overlap.Max();
        state.counters["touching"] = static_cast<double>(touchingSteps) / n;
        state.counters["pelvis_y_min"] = pelvisYMin;
        state.counters["gap_z"] = gap / n;
        state.counters["contact_points"] = points / n;
    }
};

// ---- (a) the game's build ---------------------------------------------------------------------

/// Sets the pelvis's z velocity and gives every other body of the robot the same change.
void DriveRigid(const test::RobotHandle& r, float vz) {
    Vec3 v = r.pelvis->Velocity();
    const float change = vz - v.z;
    v.z = vz;
    r.pelvis->SetVelocity(v);
    for (Rigidbody* b : r.bodies) {
        if (b == r.pelvis) continue;
        Vec3 w = b->Velocity();
        w.z += change;
        b->SetVelocity(w);
    }
}

struct RigidPair {
    test::RobotTestRig rig;
    test::RobotHandle& a = rig.Spawn("Player", {0, 0, 0});
    test::RobotHandle& b = rig.Spawn("Enemy", {0, 0, kApart}, 180);
    EngineTimer timer;
    double t = 0;
    bool swing;

    RigidPair(int iterations, bool pushAndSwing) : swing(pushAndSwing) {
        const Stepping& s = SceneStepping();
        PhysicsWorld& w = rig.World();
        w.SetSubsteps(s.substeps);
        w.SetOwnTreeTriggers(s.ownTreeTriggers);
        w.SetContactDistance(s.contactDistance);
        w.SetBoundsMargin(s.boundsMargin);
        w.SetSolverIterations(iterations);
        w.SetSplitImpulse(s.splitImpulse);
        for (test::RobotHandle* r : {&a, &b}) {
            r->animator->SetEnabled(false);
            for (PhyshicsPart* p : r->parts) p->SetEnabled(false);
        }
        rig.Start();
        timer.Attach(w.BulletWorld());
    }

    void SetTargets() {
        for (test::RobotHandle* r : {&a, &b})
            for (Joint* j : r->joints)
                j->SetTargetRotation(MotionTarget(j->Owner().Name(), t, swing).Inverse());
    }

    /// One step; drive on or off. Returns the step's wall time.
    double Step(bool drive) {
        const auto t0 = MbClock::now();
        t += kStep;
        SetTargets();
        if (drive) {
            DriveRigid(a, kDriveSpeed);
            DriveRigid(b, -kDriveSpeed);
        }
        rig.Frame();
        return MbMicros(t0, MbClock::now());
    }

    void Measure(Tally& tally) {
        for (test::RobotHandle* r : {&a, &b})
            for (Joint* j : r->joints) {
                const float e = Quat::Angle(j->TargetRotation(), j->CurrentRotation());
                tally.err.Add(e);
                if (IsArm(j->Owner().Name())) tally.armErr.Add(e);
            }
        float deepest = 0;
        bool touching = false;
        const Transform& ra = a.root->GetTransform();
        const Transform& rb = b.root->GetTransform();
        for (const PhysicsWorld::SolidContact& c : rig.World().SolidContacts()) {
            const bool aInA = c.a->Owner().GetTransform().IsBelow(ra);
            const bool aInB = c.a->Owner().GetTransform().IsBelow(rb);
            const bool bInA = c.b->Owner().GetTransform().IsBelow(ra);
            const bool bInB = c.b->Owner().GetTransform().IsBelow(rb);
            if (!((aInA && bInB) || (aInB && bInA))) continue;
            touching = true;
            deepest = std::max(deepest, c.depth);
        }
        if (touching) {
            ++tally.touchingSteps;
            tally.overlap.Add(deepest);
        }
        tally.pelvisYMin =
            std::min({tally.pelvisYMin, a.pelvis->Position().y, b.pelvis->Position().y});
        tally.gap += b.pelvis->Position().z - a.pelvis->Position().z;
        tally.points += ContactPoints(*rig.World().BulletWorld().getDispatcher());
    }
};

void BM_RigidRobots(benchmark::State& state) {
    const bool push = state.range(1) != 0;
    RigidPair pair(static_cast<int>(state.range(0)), push);
    for (int i = 0; i < kSettleSteps; ++i) pair.Step(false);
    Tally tally;
    for (auto _ : state) {
        const double engineBefore = pair.timer.us;
        const double us = pair.Step(push);
        state.SetIterationTime(us * 1e-6);
        tally.stepUs += us;
        tally.engineUs += pair.timer.us - engineBefore;
        ++tally.steps;
        pair.Measure(tally);
    }
    tally.Report(state);
    state.counters["solver_iterations"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RigidRobots)
    ->Args({34, 0})
    ->Args({34, 1})
    ->Args({20, 1})
    ->Args({10, 1})
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- (b) each robot one articulated body ------------------------------------------------------

/// A shape whose bounding box reaches past it by a fixed distance, as the game's solid
/// colliders of bodies do (their pairs are tested, and get contacts, before they touch).
template <class Base>
struct Widened : Base {
    using Base::Base;
    btScalar reach = 0;
    void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
        Base::getAabb(t, lo, hi);
        lo -= btVector3(reach, reach, reach);
        hi += btVector3(reach, reach, reach);
    }
};

struct WidenedBox final : Widened<btBoxShape> {
    using Widened::Widened;
    // Bullet's inline getPlane reads a plane the compiler cannot see filled; answer it here.
    void getPlane(btVector3& normal, btVector3& support, int i) const override {
        btVector4 plane(0, 0, 0, 0);
        getPlaneEquation(plane, i);
        normal = btVector3(plane.getX(), plane.getY(), plane.getZ());
        support = localGetSupportingVertex(-normal);
    }
};

template <class Shape, class... Args>
std::unique_ptr<btCollisionShape> Reaching(btScalar reach, Args... args) {
    auto shape = std::make_unique<Widened<Shape>>(args...);
    shape->reach = reach;
    return shape;
}

/// The engine shape of a collider at unit scale, sized the way our physics layer sizes it.
std::unique_ptr<btCollisionShape> ShapeOf(const ColliderShape& d, btScalar reach) {
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 half = d.size * 0.5f;
            auto box = std::make_unique<WidenedBox>(btVector3(half.x, half.y, half.z));
            box->setMargin(std::clamp(std::min({half.x, half.y, half.z}) * 0.25f, 1e-4f, 0.04f));
            box->reach = reach;
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return Reaching<btSphereShape>(reach, std::max(d.radius, 1e-4f));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(d.radius, 1e-4f);
            const float cyl = std::max(d.height - 2 * r, 0.0f);
            if (d.axis == 0) return Reaching<btCapsuleShapeX>(reach, r, cyl);
            if (d.axis == 2) return Reaching<btCapsuleShapeZ>(reach, r, cyl);
            return Reaching<btCapsuleShape>(reach, r, cyl);
        }
        case ColliderShape::Kind::ConvexMesh:
            break;
    }
    return nullptr;
}

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

/// A collider's pose in its body's frame.
btTransform InBody(const Collider& c, const SceneObject& body) {
    const Transform& bt = body.GetTransform();
    const Transform& ct = c.Owner().GetTransform();
    const btTransform bodyWorld(Bt(bt.Rotation()), Bt(bt.Position()));
    const btTransform shapeWorld(Bt(ct.Rotation()), Bt(ct.Position() + ct.Rotation() * c.Center()));
    return bodyWorld.inverse() * shapeWorld;
}

/// The body a collider belongs to: the nearest Rigidbody on its object or above.
const Rigidbody* BodyOfCollider(const Collider& c) {
    for (const SceneObject* o = &c.Owner(); o; o = o->Parent())
        if (const Rigidbody* r = o->GetComponent<Rigidbody>()) return r;
    return nullptr;
}

/// Collision groups: the floor, each robot's links, each robot's sensors.
constexpr int kFloorGroup = 1;
constexpr int RobotGroup(int k) {
    return 2 << k;
}
constexpr int SensorGroup(int k) {
    return 8 << k;
}

/// Box and sphere pairs of two robots get the distance test, and every contact between two
/// robots is kept up to the contact distance: the same as our physics layer's dispatcher.
struct MbDispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    btScalar contactDistance = 0;
    btCollisionAlgorithmCreateFunc* distanceTest = nullptr;

    static bool TwoRobots(const btCollisionObject* a, const btCollisionObject* b) {
        const auto* la = btMultiBodyLinkCollider::upcast(a);
        const auto* lb = btMultiBodyLinkCollider::upcast(b);
        return la && lb && la->m_multiBody != lb->m_multiBody;
    }
    btPersistentManifold* getNewManifold(const btCollisionObject* b0,
                                         const btCollisionObject* b1) override {
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
        if (contactDistance > m->getContactBreakingThreshold() && TwoRobots(b0, b1))
            m->setContactBreakingThreshold(contactDistance);
        return m;
    }
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a,
                                        const btCollisionObjectWrapper* b,
                                        btPersistentManifold* manifold,
                                        ebtDispatcherQueryType query) override {
        const int type = a->getCollisionShape()->getShapeType();
        if (contactDistance > 0 && distanceTest && query == BT_CONTACT_POINT_ALGORITHMS &&
            type == b->getCollisionShape()->getShapeType() &&
            (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) &&
            TwoRobots(a->getCollisionObject(), b->getCollisionObject())) {
            btCollisionAlgorithmConstructionInfo info;
            info.m_dispatcher1 = this;
            info.m_manifold = manifold;
            return distanceTest->CreateCollisionAlgorithm(info, a, b);
        }
        return btCollisionDispatcher::findAlgorithm(a, b, manifold, query);
    }
};

/// One robot as a btMultiBody, built from a spawned prefab's bodies, joints and colliders.
struct ArticulatedRobot {
    struct Sensor {
        int link;  // -1: the base
        btTransform local;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;
    };
    std::unique_ptr<btMultiBody> body;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // children first, then compounds
    std::vector<std::unique_ptr<btMultiBodyLinkCollider>> colliders;
    std::vector<std::unique_ptr<btMultiBodySphericalJointMotor>> motors;
    std::vector<int> motorLinks;  // the link each motor drives
    std::vector<std::string> linkNames;
    std::vector<Sensor> sensors;
    int pelvisLink = 0;
};

struct MultibodyPair {
    btDefaultCollisionConfiguration config;
    MbDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btMultiBodyConstraintSolver solver;
    btMultiBodyDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(30, 0.5f, 200)};
    std::unique_ptr<btRigidBody> floor;
    ArticulatedRobot robots[2];
    EngineTimer timer;
    double t = 0;
    btAlignedObjectArray<btQuaternion> scratchQ;
    btAlignedObjectArray<btVector3> scratchM;

    bool swing;

    MultibodyPair(int iterations, bool pushAndSwing) : swing(pushAndSwing) {
        const Stepping& s = SceneStepping();
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        btContactSolverInfo& info = world.getSolverInfo();
        info.m_numIterations = iterations;
        info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
        dispatcher.contactDistance = s.contactDistance;
        dispatcher.distanceTest = config.getCollisionAlgorithmCreateFunc(
            CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE);

        floor = std::make_unique<btRigidBody>(0, nullptr, &floorShape);
        floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor->setFriction(0.6f);
        world.addRigidBody(floor.get(), kFloorGroup,
                           RobotGroup(0) | RobotGroup(1) | SensorGroup(0) | SensorGroup(1));

        // The layout comes from the prefab as our loader builds it; nothing of it is stepped.
        test::RobotTestRig layout;
        test::RobotHandle* handles[2] = {&layout.Spawn("Player", {0, 0, 0}),
                                         &layout.Spawn("Enemy", {0, 0, kApart}, 180)};
        for (int k = 0; k < 2; ++k) Build(*handles[k], k, s.boundsMargin, robots[k]);
        timer.Attach(world);
    }

    ~MultibodyPair() {
        for (ArticulatedRobot& r : robots) {
            for (auto& m : r.motors) world.removeMultiBodyConstraint(m.get());
            for (auto& sn : r.sensors) world.removeCollisionObject(sn.object.get());
            for (auto& c : r.colliders) world.removeCollisionObject(c.get());
            if (r.body) world.removeMultiBody(r.body.get());
        }
        world.removeRigidBody(floor.get());
    }

    void Build(const test::RobotHandle& h, int k, float reach, ArticulatedRobot& out) {
        // Bodies in scene order: the first (Balance) is the base, every other one a link
        // whose parent (its joint's connected body) comes before it.
        const std::vector<Rigidbody*>& bodies = h.bodies;
        std::map<const Rigidbody*, int> index;
        for (std::size_t i = 0; i < bodies.size(); ++i) index[bodies[i]] = static_cast<int>(i);
        const int links = static_cast<int>(bodies.size()) - 1;

        // Solid shapes and inertia per body, the way our layer makes them.
        std::vector<btCollisionShape*> bodyShape(bodies.size(), nullptr);
        std::vector<btVector3> inertia(bodies.size(), btVector3(0, 0, 0));
        std::vector<Collider*> colliders = h.At("Body").GetComponentsInChildren<Collider>(true);
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const SceneObject& object = bodies[i]->Owner();
            std::vector<std::pair<btTransform, btCollisionShape*>> solids;
            for (Collider* c : colliders) {
                if (BodyOfCollider(*c) != bodies[i]) continue;
                std::unique_ptr<btCollisionShape> shape =
                    ShapeOf(c->Shape(), c->IsTrigger() ? 0 : reach);
                if (!shape) continue;
                const btTransform local = InBody(*c, object);
                if (c->IsTrigger()) {
                    ArticulatedRobot::Sensor sensor;
                    sensor.link = static_cast<int>(i) - 1;
                    sensor.local = local;
                    sensor.object = std::make_unique<btCollisionObject>();
                    sensor.object->setCollisionShape(shape.get());
                    sensor.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
                    sensor.shape = std::move(shape);
                    const int mask = c->StaticOnly()
                                         ? kFloorGroup
                                         : kFloorGroup | RobotGroup(1 - k) | SensorGroup(1 - k);
                    world.addCollisionObject(sensor.object.get(), SensorGroup(k), mask);
                    out.sensors.push_back(std::move(sensor));
                    continue;
                }
                solids.emplace_back(local, shape.get());
                out.shapes.push_back(std::move(shape));
            }
            const float mass = bodies[i]->Mass();
            if (solids.size() == 1 && solids[0].first.getOrigin().length2() < 1e-12f &&
                std::fabs(solids[0].first.getRotation().getW()) > 1 - 1e-6f) {
                bodyShape[i] = solids[0].second;
            } else if (!solids.empty()) {
                auto compound =
                    std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
                for (auto& [pose, shape] : solids) compound->addChildShape(pose, shape);
                bodyShape[i] = compound.get();
                out.shapes.push_back(std::move(compound));
            }
            if (bodyShape[i]) bodyShape[i]->calculateLocalInertia(mass, inertia[i]);
            if (!(inertia[i].x() > 0) || !(inertia[i].y() > 0) || !(inertia[i].z() > 0))
                inertia[i].setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        }

        // The base stands for the Balance body: no gravity (cancelled every step) and a
        // rotation held by an inertia far beyond the robot's and its spin zeroed every step.
        const Transform& baseT = bodies[0]->Owner().GetTransform();
        const btVector3 baseInertia(1e4f, 1e4f, 1e4f);
        out.body =
            std::make_unique<btMultiBody>(links, bodies[0]->Mass(), baseInertia, false, false);
        out.body->setBaseWorldTransform(btTransform(Bt(baseT.Rotation()), Bt(baseT.Position())));
        out.linkNames.resize(links);
        for (int i = 1; i <= links; ++i) {
            const Rigidbody& rb = *bodies[i];
            const Joint* joint = rb.Owner().GetComponent<Joint>();
            const int parent = joint && joint->ConnectedBody() ? index[joint->ConnectedBody()] : 0;
            const Transform& ct = rb.Owner().GetTransform();
            const Transform& pt = bodies[parent]->Owner().GetTransform();
            const Vec3 anchor = joint ? joint->Anchor() : Vec3{};
            const Vec3 pivot = ct.Position() + ct.Rotation() * anchor;
            const btQuaternion rotParentToThis = Bt(ct.Rotation().Inverse() * pt.Rotation());
            const btVector3 parentComToPivot =
                Bt(pt.Rotation().Inverse() * (pivot - pt.Position()));
            const btVector3 pivotToCom = Bt(anchor * -1.0f);
            out.body->setupSpherical(i - 1, rb.Mass(), inertia[i], parent - 1, rotParentToThis,
                                     parentComToPivot, pivotToCom, true);
            out.linkNames[i - 1] = rb.Owner().Name();
            if (bodies[i] == h.pelvis) out.pelvisLink = i - 1;
        }
        out.body->finalizeMultiDof();
        out.body->setHasSelfCollision(true);
        out.body->setLinearDamping(0);
        out.body->setAngularDamping(0);
        out.body->setCanSleep(false);
        world.addMultiBody(out.body.get());

        for (int i = 1; i <= links; ++i) {
            if (!bodyShape[i]) continue;
            auto col = std::make_unique<btMultiBodyLinkCollider>(out.body.get(), i - 1);
            col->setCollisionShape(bodyShape[i]);
            col->setFriction(0.6f);
            const int mask = kFloorGroup | RobotGroup(0) | RobotGroup(1) | SensorGroup(1 - k);
            world.addCollisionObject(col.get(), RobotGroup(k), mask);
            out.body->getLink(i - 1).m_collider = col.get();
            out.colliders.push_back(std::move(col));
        }
        out.body->forwardKinematics(scratchQ, scratchM);
        out.body->updateCollisionObjectWorldTransforms(scratchQ, scratchM);

        for (int i = 1; i <= links; ++i) {
            const Joint* joint = bodies[i]->Owner().GetComponent<Joint>();
            const float strength = joint ? joint->MotorStrength() : 100.0f;
            auto motor = std::make_unique<btMultiBodySphericalJointMotor>(
                out.body.get(), i - 1, static_cast<btScalar>(strength * kStep));
            // The game's drive: 0.9 of the error per step, at most 1440°/s.
            motor->setErp(0.9f);
            motor->setRhsClamp(static_cast<btScalar>(1440.0 * M_PI / 180.0));
            world.addMultiBodyConstraint(motor.get());
            out.motors.push_back(std::move(motor));
            out.motorLinks.push_back(i - 1);
        }
        MoveSensors(out);
    }

    static btTransform LinkPose(const ArticulatedRobot& r, int link) {
        if (link < 0) return r.body->getBaseWorldTransform();
        return r.body->getLinkCollider(link) ? r.body->getLinkCollider(link)->getWorldTransform()
                                             : r.body->getLink(link).m_cachedWorldTransform;
    }

    static void MoveSensors(ArticulatedRobot& r) {
        for (ArticulatedRobot::Sensor& s : r.sensors)
            s.object->setWorldTransform(LinkPose(r, s.link) * s.local);
    }

    double Step(bool drive) {
        const auto t0 = MbClock::now();
        t += kStep;
        for (int k = 0; k < 2; ++k) {
            ArticulatedRobot& r = robots[k];
            for (std::size_t i = 0; i < r.motors.size(); ++i) {
                r.motors[i]->setPositionTarget(
                    Bt(MotionTarget(r.linkNames[static_cast<std::size_t>(r.motorLinks[i])], t,
                                    swing)),
                    1.0f);
                r.motors[i]->setVelocityTarget(btVector3(0, 0, 0), 1.0f);
            }

            btVector3 v = r.body->getBaseVel();
            v.setX(0);  // the pelvis's x is frozen
            if (drive) v.setZ(k == 0 ? kDriveSpeed : -kDriveSpeed);
            r.body->setBaseVel(v);
            r.body->setBaseOmega(btVector3(0, 0, 0));
            r.body->addBaseForce(-world.getGravity() * r.body->getBaseMass());
            MoveSensors(r);
        }
        world.stepSimulation(static_cast<btScalar>(kStep), 0, static_cast<btScalar>(kStep));
        return MbMicros(t0, MbClock::now());
    }

    static float JointError(const ArticulatedRobot& r, int link, double t, bool swing) {
        const btScalar* p = r.body->getJointPosMultiDof(link);
        const btQuaternion now(p[0], p[1], p[2], p[3]);
        const btQuaternion target =
            Bt(MotionTarget(r.linkNames[static_cast<std::size_t>(link)], t, swing));
        const float d = std::fabs(now.dot(target)) / (now.length() * target.length());
        return 2.0f * std::acos(std::min(d, 1.0f)) * static_cast<float>(180.0 / M_PI);
    }

    void Measure(Tally& tally) {
        for (const ArticulatedRobot& r : robots)
            for (int i = 0; i < r.body->getNumLinks(); ++i) {
                const float e = JointError(r, i, t, swing);
                tally.err.Add(e);
                if (IsArm(r.linkNames[static_cast<std::size_t>(i)])) tally.armErr.Add(e);
            }
        float deepest = 0;
        bool touching = false;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (!MbDispatcher::TwoRobots(m->getBody0(), m->getBody1())) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btScalar d = m->getContactPoint(p).getDistance();
                if (d > 0) continue;
                touching = true;
                deepest = std::max(deepest, static_cast<float>(-d));
            }
        }
        if (touching) {
            ++tally.touchingSteps;
            tally.overlap.Add(deepest);
        }
        const btVector3 pa = LinkPose(robots[0], robots[0].pelvisLink).getOrigin();
        const btVector3 pb = LinkPose(robots[1], robots[1].pelvisLink).getOrigin();
        tally.pelvisYMin =
            std::min({tally.pelvisYMin, static_cast<float>(pa.y()), static_cast<float>(pb.y())});
        tally.gap += pb.z() - pa.z();
        tally.points += ContactPoints(dispatcher);
    }
};

void BM_MultibodyRobots(benchmark::State& state) {
    const bool push = state.range(1) != 0;
    auto pair = std::make_unique<MultibodyPair>(static_cast<int>(state.range(0)), push);
    for (int i = 0; i < kSettleSteps; ++i) pair->Step(false);
    Tally tally;
    for (auto _ : state) {
        const double engineBefore = pair->timer.us;
        const double us = pair->Step(push);
        state.SetIterationTime(us * 1e-6);
        tally.stepUs += us;
        tally.engineUs += pair->timer.us - engineBefore;
        ++tally.steps;
        pair->Measure(tally);
    }
    tally.Report(state);
    state.counters["solver_iterations"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_MultibodyRobots)
    ->Args({34, 0})
    ->Args({10, 0})
    ->Args({34, 1})
    ->Args({20, 1})
    ->Args({10, 1})
    ->Args({5, 1})
    ->Iterations(400)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
