// One physics tick of two 13-body ragdoll robots facing each other on a static floor: our whole
// physics layer (joint targets handed over, transform sync both ways, trigger events) against the
// same bodies and joints stepped by bare Bullet with no layer of ours.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Scene.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"

namespace {

using namespace rb;

// Builds the same fight twice from one part table, once through the engine's scene components and
// once straight on Bullet, and times how long each takes to advance. Both builders ask TargetFor
// for their joint targets with their own simulated clock, which starts at 0 and moves on by kDt
// after a step, so equal tick counts mean equal targets. The benchmarks construct the robots, run
// kWarmUp untimed ticks, then time one tick or frame per iteration. The last benchmark alternates
// both builds in one loop and reports their ratio.
constexpr double kDt = 0.02;

// ---- the robot, as data both builders share ----------------------------------------------

enum class Kind { Box, Sphere, Capsule };

// Which size fields are read depends on kind: a box uses size, a sphere radius, a capsule radius
// and height. The others stay zero in the table.
struct Part {
    const char* name;
    int parent;     // index of the parent part, -1 for the pelvis
    Vec3 position;  // robot space, metres
    Kind kind;
    Vec3 size;     // box edges
    float radius;  // sphere, capsule
    // Includes both round caps. Bullet wants only the straight section, so the bare build
    // subtracts two radii.
    float height;  // capsule total height (along y)
    float mass;
    // Left empty for the pelvis, which has no parent and so gets no joint.
    Vec3 joint;  // robot-space point where it hangs from its parent
    const char* order;
};

using enum Kind;
// Row order matters. A parent must come before its children, because both builders look it up in a
// list they are still filling. The row numbers are also used in the parent column, in kHandParts
// and in the switch of TargetFor, so inserting a row means renumbering all three.
const Part kParts[] = {
    // name, parent, position, kind, box size, radius, height, kg, joint point, rotate order
    {"pelvis", -1, {0, 1.00f, 0}, Box, {.40f, .25f, .25f}, 0, 0, 8, {}, "XYZ"},
    {"spine", 0, {0, 1.25f, 0}, Box, {.35f, .25f, .20f}, 0, 0, 6, {0, 1.12f, 0}, "XYZ"},
    {"chest", 1, {0, 1.55f, 0}, Box, {.45f, .30f, .25f}, 0, 0, 8, {0, 1.39f, 0}, "XYZ"},
    {"head", 2, {0, 1.88f, 0}, Sphere, {}, .13f, 0, 3, {0, 1.72f, 0}, "XYZ"},
    {"upperArmL", 2, {-.32f, 1.47f, 0}, Capsule, {}, .06f, .34f, 2, {-.30f, 1.64f, 0}, "ZYX"},
    {"forearmL", 4, {-.32f, 1.15f, 0}, Capsule, {}, .05f, .30f, 1.5f, {-.32f, 1.30f, 0}, "XYZ"},
    {"upperArmR", 2, {.32f, 1.47f, 0}, Capsule, {}, .06f, .34f, 2, {.30f, 1.64f, 0}, "ZYX"},
    {"forearmR", 6, {.32f, 1.15f, 0}, Capsule, {}, .05f, .30f, 1.5f, {.32f, 1.30f, 0}, "XYZ"},
    {"weapon", 7, {.32f, .88f, .08f}, Box, {.06f, .36f, .06f}, 0, 0, 1, {.32f, 1.00f, .04f}, "XYZ"},
    {"thighL", 0, {-.12f, .66f, 0}, Capsule, {}, .08f, .45f, 4, {-.12f, .88f, 0}, "XYZ"},
    {"shinL", 9, {-.12f, .23f, 0}, Capsule, {}, .07f, .44f, 3, {-.12f, .44f, 0}, "XYZ"},
    {"thighR", 0, {.12f, .66f, 0}, Capsule, {}, .08f, .45f, 4, {.12f, .88f, 0}, "XYZ"},
    {"shinR", 11, {.12f, .23f, 0}, Capsule, {}, .07f, .44f, 3, {.12f, .44f, 0}, "XYZ"},
};
constexpr int kPartCount = static_cast<int>(sizeof(kParts) / sizeof(kParts[0]));
// Hit sensors: a trigger sphere at the end of each forearm.
const int kHandParts[] = {5, 7};
constexpr float kHandRadius = 0.08f;
// A forearm capsule is 0.30 m long, so its tip lies 0.15 m below its centre. At 0.17 the sensor's
// centre sits 2 cm past the tip, and with a radius of 0.08 it still overlaps the end of the arm.
constexpr float kHandDrop = 0.17f;  // below the forearm's centre
constexpr float kMotorStrength = 120;
constexpr float kAngularDrag = 0.05f;

/// Where the two robots stand: facing each other along z, close enough to trade blows.
struct Placement {
    Vec3 origin;
    Quat facing;
};
// The half turn about y flips x and z for the second robot. The weapon at (.32, .88, .08) ends up
// at z = -0.37 for the first robot and at x = -.32, z = 0.37 for the second, so both weapons point
// inwards.
const Placement kRobots[] = {{{0, 0, -0.45f}, Quat::Euler(0, 0, 0)},
                             {{0, 0, 0.45f}, Quat::Euler(0, 180, 0)}};

// Rotates first, then shifts; the point is given relative to the robot's own origin on the floor.
Vec3 World(const Placement& r, Vec3 p) {
    return r.origin + r.facing * p;
}

/// The animated pose: punches with the arms, a little sway everywhere else.
Quat TargetFor(int part, int robot, double time) {
    // The second robot runs 0.37 s ahead, so the two don't move in mirror image.
    float t = static_cast<float>(time) + 0.37f * static_cast<float>(robot);
    // One swing takes 2π/6, about 1.05 s or 52 ticks. Each part lags or leads its neighbours in
    // the table by half a radian.
    float s = std::sin(6.0f * t + 0.5f * static_cast<float>(part));
    switch (part) {
        case 4:
        case 6:
            // Since s runs from -1 to 1, the upper arms pitch between -130 and -10 degrees, with a
            // fixed 15 degree tilt of opposite sign on each side.
            return Quat::Euler(-70 + 60 * s, 0, part == 4 ? -15 : 15);
        case 5:
        case 7:
            return Quat::Euler(-40 + 40 * s, 0, 0);
        case 9:
        case 11:
            return Quat::Euler(15 * s, 0, 0);
        case 10:
        case 12:
            // Stays between 0 and 20 degrees, so the knee bends one way only.
            return Quat::Euler(10 + 10 * s, 0, 0);
        default:
            // Reached by spine, chest, head and weapon. The pelvis is not asked for, as it has no
            // joint.
            return Quat::Euler(5 * s, 8 * s, 0);
    }
}

// ---- our layer ---------------------------------------------------------------------------

class HitCounter : public ComponentOf<HitCounter> {
  public:
    static constexpr const char* kTypeName = "HitCounter";
    // Borrowed from OurRobots and set right after the component is added; it must point at a live
    // counter before the first step can deliver an event.
    long* hits = nullptr;
    void OnTriggerEnter(Collider&) override { ++*hits; }
};

// The hit counters hold the address of the hits member, so an object of this type must stay where
// it was built: copying or moving it would leave them counting into the old one.
struct OurRobots {
    Scene scene;
    PhysicsWorld* world = nullptr;
    std::vector<Joint*> joints;  // with their part and robot
    // Part and robot index of the joint at the same position in joints; the two lists must grow
    // together.
    std::vector<std::pair<int, int>> jointOf;
    long hits = 0;
    double time = 0;

    OurRobots() {
        SceneObject& floor = scene.CreateObject("floor");
        // The box is 1 m thick, so its top face lies at y = 0. The shins end at .23 - .22 = 0.01,
        // one centimetre above it.
        floor.GetTransform().SetLocalPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        for (int r = 0; r < 2; ++r) {
            SceneObject& root = scene.CreateObject(r == 0 ? "player" : "enemy");
            root.GetTransform().SetLocalPosition(kRobots[r].origin);
            root.GetTransform().SetLocalRotation(kRobots[r].facing);
            std::vector<SceneObject*> objects;
            std::vector<Rigidbody*> bodies;
            for (int i = 0; i < kPartCount; ++i) {
                const Part& p = kParts[i];
                SceneObject& o =
                    scene.CreateObject(p.name, p.parent < 0 ? &root : objects[p.parent]);
                o.GetTransform().SetPosition(World(kRobots[r], p.position));
                o.GetTransform().SetRotation(kRobots[r].facing);
                if (p.kind == Kind::Box) o.AddComponent<BoxCollider>().SetSize(p.size);
                if (p.kind == Kind::Sphere) o.AddComponent<SphereCollider>().SetRadius(p.radius);
                if (p.kind == Kind::Capsule) {
                    auto& c = o.AddComponent<CapsuleCollider>();
                    c.SetRadius(p.radius);
                    c.SetHeight(p.height);
                }
                Rigidbody& b = o.AddComponent<Rigidbody>();
                b.SetMass(p.mass);
                b.SetAngularDrag(kAngularDrag);
                if (i == 0) b.SetConstraints(Freeze::All);  // pinned, as on the punch screen
                objects.push_back(&o);
                bodies.push_back(&b);
                if (p.parent >= 0) {
                    Joint& j = o.AddComponent<Joint>();
                    j.SetConnectedBody(bodies[p.parent]);
                    // Needs the part's final pose, so it comes after the position and rotation are
                    // set. For forearmL the joint point at y 1.30 becomes 0.15 above the centre at
                    // 1.15.
                    j.SetAnchor(o.GetTransform().InverseTransformPoint(World(kRobots[r], p.joint)));
                    j.SetRotateOrder(p.order);
                    j.SetMotorStrength(kMotorStrength);
                    joints.push_back(&j);
                    jointOf.emplace_back(i, r);
                }
            }
            for (int hand : kHandParts) {
                // Parented to the forearm and placed in its local space, so the sensor follows the
                // arm without a body or joint of its own.
                SceneObject& h = scene.CreateObject("hand", objects[hand]);
                h.GetTransform().SetLocalPosition({0, -kHandDrop, 0});
                auto& s = h.AddComponent<SphereCollider>();
                s.SetRadius(kHandRadius);
                s.SetTrigger(true);
                h.AddComponent<HitCounter>().hits = &hits;
            }
        }
        scene.Awaken();
        world = &scene.System<PhysicsWorld>();
    }

    void SetTargets() {
        for (std::size_t k = 0; k < joints.size(); ++k)
            joints[k]->SetTargetRotation(TargetFor(jointOf[k].first, jointOf[k].second, time));
    }

    /// One tick of the physics layer alone: targets handed over, then the world's fixed step.
    void Tick() {
        SetTargets();
        world->FixedStep(scene, kDt);
        time += kDt;
    }

    /// One whole scene frame (hooks of every component, then the same step).
    void Frame() {
        SetTargets();
        scene.Frame(kDt);
        time += kDt;
    }

    // Averages over the 24 joints, 12 per robot. Called after a tick, it compares the result of
    // the step with the targets set at that tick's start.
    double MeanTrackingError() const {
        double sum = 0;
        for (Joint* j : joints) sum += Quat::Angle(j->TargetRotation(), j->CurrentRotation());
        return sum / static_cast<double>(joints.size());
    }
};

// ---- bare Bullet -------------------------------------------------------------------------

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

// Any string other than "ZYX" counts as XYZ.
RotateOrder OrderOf(const char* s) {
    std::string o(s);
    if (o == "ZYX") return RO_ZYX;
    return RO_XYZ;
}

// The order must be the one the constraint was built with, since the same rotation splits into
// different angles under another order.
btVector3 EulerOf(const btMatrix3x3& m, RotateOrder order) {
    btVector3 e(0, 0, 0);
    if (order == RO_ZYX)
        btGeneric6DofSpring2Constraint::matrixToEulerZYX(m, e);
    else
        btGeneric6DofSpring2Constraint::matrixToEulerXYZ(m, e);
    return e;
}

/// The same floor, bodies, joints, motors and hand sensors, set up the way a program using
/// Bullet directly would, with the same world settings as our layer uses.
struct BareRobots {
    // Declaration order is part of the setup: the world keeps pointers to the four objects above
    // it, and the bodies to the shapes and motion states. Members are destroyed in reverse, so
    // each user goes before what it points to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    // Index 0 is the floor, so robot bodies start at 1. The floor has no motion state, which puts
    // motions one behind this list.
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> constraints;
    std::vector<std::pair<int, int>> constraintOf;  // part, robot
    std::vector<std::unique_ptr<btCollisionObject>> sensors;
    // Forearm body and fixed offset for the sensor at the same index.
    std::vector<std::pair<btRigidBody*, btTransform>> sensorOf;
    double time = 0;

    BareRobots() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        // Sorts the overlapping pairs before they are handled, so runs from the same start see
        // contacts in the same order.
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        world.getSolverInfo().m_numIterations = 10;
        const float friction = std::sqrt(0.6f);  // combines by product to our default 0.6

        // Bullet takes half extents: this is the 20 x 1 x 20 floor of the other build.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(10, 0.5f, 10)));
        btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, shapes.back().get());
        bodies.push_back(std::make_unique<btRigidBody>(floorInfo));
        bodies.back()->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        bodies.back()->setFriction(friction);
        world.addRigidBody(bodies.back().get());

        // Bullet scales angular velocity by (1 - damping)^dt in a step. This value makes that
        // factor 1 / (1 + drag * dt): with drag 0.05, damping is about 0.0488 and a tick keeps 1 /
        // 1.001 of the spin. The 0.02 is the tick length and has to change along with kDt.
        const float damping = 1.0f - std::pow(1.0f + kAngularDrag * 0.02f, -1.0f / 0.02f);
        for (int r = 0; r < 2; ++r) {
            std::vector<btRigidBody*> mine;
            for (int i = 0; i < kPartCount; ++i) {
                const Part& p = kParts[i];
                if (p.kind == Kind::Box) {
                    auto box = std::make_unique<btBoxShape>(Bt(p.size * 0.5f));
                    float smallest = std::min({p.size.x, p.size.y, p.size.z}) * 0.5f;
                    // Keeps the collision margin well inside thin boxes. The weapon's smallest
                    // half edge is 0.03, giving a margin of 0.0075 instead of 0.04.
                    box->setMargin(std::min(0.04f, smallest * 0.25f));
                    shapes.push_back(std::move(box));
                } else if (p.kind == Kind::Sphere) {
                    shapes.push_back(std::make_unique<btSphereShape>(p.radius));
                } else {
                    shapes.push_back(
                        std::make_unique<btCapsuleShape>(p.radius, p.height - 2 * p.radius));
                }
                btCollisionShape* shape = shapes.back().get();
                btVector3 inertia(0, 0, 0);
                shape->calculateLocalInertia(p.mass, inertia);
                btTransform pose(Bt(kRobots[r].facing), Bt(World(kRobots[r], p.position)));
                // The body copies its start pose from the motion state when constructed, so the
                // joint frames below can read it before any step has run.
                motions.push_back(std::make_unique<btDefaultMotionState>(pose));
                btRigidBody::btRigidBodyConstructionInfo info(p.mass, motions.back().get(), shape,
                                                              inertia);
                bodies.push_back(std::make_unique<btRigidBody>(info));
                btRigidBody* body = bodies.back().get();
                body->setFriction(friction);
                body->setDamping(0, damping);
                body->setSleepingThresholds(0.05f, 0.05f);
                if (i == 0) {
                    // Zero factors cancel all forces and impulses on the pelvis, which holds it in
                    // place while it remains a dynamic body with mass.
                    body->setLinearFactor(btVector3(0, 0, 0));
                    body->setAngularFactor(btVector3(0, 0, 0));
                }
                world.addRigidBody(body);
                mine.push_back(body);
                if (p.parent >= 0) {
                    btRigidBody* parent = mine[p.parent];
                    btTransform jointWorld(Bt(kRobots[r].facing), Bt(World(kRobots[r], p.joint)));
                    // The same world-space joint pose expressed in each body's space, so the joint
                    // starts with no offset and no rotation to correct.
                    btTransform frameOwn = body->getWorldTransform().inverse() * jointWorld;
                    btTransform frameParent = parent->getWorldTransform().inverse() * jointWorld;
                    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(
                        *parent, *body, frameParent, frameOwn, OrderOf(p.order));
                    c->setLinearLowerLimit(btVector3(0, 0, 0));
                    c->setLinearUpperLimit(btVector3(0, 0, 0));
                    // A lower limit above the upper one means a free axis in Bullet. The linear
                    // limits, both zero, lock the joint point instead.
                    c->setAngularLowerLimit(btVector3(1, 1, 1));
                    c->setAngularUpperLimit(btVector3(-1, -1, -1));
                    // Axes 3 to 5 are the rotations. As servos, the motors turn towards a target
                    // angle at no more than 1440 degrees per second, which is 28.8 degrees in one
                    // tick.
                    for (int a = 3; a < 6; ++a) {
                        c->enableMotor(a, true);
                        c->setServo(a, true);
                        c->setTargetVelocity(a, 1440 * kDegToRad);
                        c->setMaxMotorForce(a, kMotorStrength);
                        c->setParam(BT_CONSTRAINT_ERP, 0.9f, a);
                        c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, a);
                    }
                    // The flag turns off collisions between the two linked bodies. Neighbours
                    // touch at rest, such as pelvis and spine at y = 1.125, and would otherwise
                    // push against their own joint.
                    world.addConstraint(c.get(), true);
                    constraints.push_back(std::move(c));
                    constraintOf.emplace_back(i, r);
                }
            }
            for (int hand : kHandParts) {
                shapes.push_back(std::make_unique<btSphereShape>(kHandRadius));
                auto sensor = std::make_unique<btCollisionObject>();
                sensor->setCollisionShape(shapes.back().get());
                // Overlaps are still detected, but the sensor exerts no force on what it touches.
                sensor->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
                // The sensor is moved by hand and must stay active, because only active objects
                // get their bounds refreshed with the setting chosen above.
                sensor->forceActivationState(DISABLE_DEACTIVATION);
                btTransform offset(btQuaternion::getIdentity(), btVector3(0, -kHandDrop, 0));
                sensor->setWorldTransform(mine[hand]->getWorldTransform() * offset);
                world.addCollisionObject(sensor.get());
                sensorOf.emplace_back(mine[hand], offset);
                sensors.push_back(std::move(sensor));
            }
        }
    }

    // Runs while all members are still alive. The lists are destroyed before the world, which
    // would then be left with pointers to freed objects; constraints go first because they refer
    // to bodies.
    ~BareRobots() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& s : sensors) world.removeCollisionObject(s.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void Tick() {
        for (std::size_t k = 0; k < constraints.size(); ++k) {
            Quat q = TargetFor(constraintOf[k].first, constraintOf[k].second, time);
            // The angles come from the inverse of the target rotation, split in the constraint's
            // own order: ZYX for the upper arms, XYZ elsewhere.
            btVector3 e = EulerOf(btMatrix3x3(Bt(q.Inverse())), constraints[k]->getRotationOrder());
            for (int a = 0; a < 3; ++a) constraints[k]->setServoTarget(3 + a, e[a]);
        }
        // Must precede the step: sensors are plain collision objects that Bullet does not move, so
        // they take the forearm pose left by the previous tick.
        for (std::size_t k = 0; k < sensors.size(); ++k)
            sensors[k]->setWorldTransform(sensorOf[k].first->getWorldTransform() *
                                          sensorOf[k].second);
        // With 0 substeps Bullet advances once by exactly the time passed in, without accumulating
        // or interpolating.
        world.stepSimulation(static_cast<btScalar>(kDt), 0, static_cast<btScalar>(kDt));
        time += kDt;
    }
};

// 100 ticks are 2 s, nearly two full swings.
constexpr int kWarmUp = 100;  // let the robots settle into their swing

void BM_BareBullet(benchmark::State& state) {
    BareRobots robots;
    for (int i = 0; i < kWarmUp; ++i) robots.Tick();
    for (auto _ : state) robots.Tick();
    state.counters["bodies"] = 2 * kPartCount;
    // Comes to 31: one floor, 26 parts and 4 hand sensors.
    state.counters["engineObjects"] = robots.world.getNumCollisionObjects();
}
BENCHMARK(BM_BareBullet)->Unit(benchmark::kMicrosecond);

void BM_OurLayer(benchmark::State& state) {
    OurRobots robots;
    for (int i = 0; i < kWarmUp; ++i) robots.Tick();
    // Leaves hits from the warm-up out of the rate.
    long hitsBefore = robots.hits;
    double ticks = 0;
    for (auto _ : state) {
        robots.Tick();
        ticks += 1;
    }
    state.counters["bodies"] = static_cast<double>(robots.world->BodyCount());
    state.counters["engineObjects"] = static_cast<double>(robots.world->EngineObjectCount());
    // Per simulated second, not per second of run time: 50 ticks count as one. It is computed
    // before the probe below adds more hits.
    state.counters["hits/s"] = static_cast<double>(robots.hits - hitsBefore) / (ticks * kDt);
    // How closely the joints follow the punching pose, over 5 s after the timed part.
    double sum = 0;
    double worst = 0;
    const int probe = 250;
    for (int i = 0; i < probe; ++i) {
        robots.Tick();
        double e = robots.MeanTrackingError();
        sum += e;
        // The worst tick's average over all joints, so a single joint may have been further off.
        worst = std::max(worst, e);
    }
    state.counters["trackErrMeanDeg"] = sum / probe;
    state.counters["trackErrWorstTickDeg"] = worst;
}
BENCHMARK(BM_OurLayer)->Unit(benchmark::kMicrosecond);

// Warms up through Frame as well, so the timed loop continues the same kind of work.
void BM_OurLayerWholeFrame(benchmark::State& state) {
    OurRobots robots;
    for (int i = 0; i < kWarmUp; ++i) robots.Frame();
    for (auto _ : state) robots.Frame();
}
BENCHMARK(BM_OurLayerWholeFrame)->Unit(benchmark::kMicrosecond);

/// Both side by side, tick for tick, so drifts of the machine hit both alike.
void BM_LayerOverRatio(benchmark::State& state) {
    OurRobots ours;
    BareRobots bare;
    for (int i = 0; i < kWarmUp; ++i) {
        ours.Tick();
        bare.Tick();
    }
    using Clock = std::chrono::steady_clock;
    // Summed by hand because the time the library reports for an iteration covers both ticks
    // together.
    double oursNs = 0;
    double bareNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        bare.Tick();
        auto t1 = Clock::now();
        ours.Tick();
        auto t2 = Clock::now();
        bareNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        oursNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["bareUs"] = bareNs / n / 1000;
    state.counters["oursUs"] = oursNs / n / 1000;
    // Above 1 means our layer took longer than bare Bullet; the iteration count cancels out.
    state.counters["ratio"] = oursNs / bareNs;
}
BENCHMARK(BM_LayerOverRatio)->Unit(benchmark::kMicrosecond);

}  // namespace
