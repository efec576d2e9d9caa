#include <algorithm>
#include <vector>

#include "platform/physics/Joint.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {

namespace detail {

/// Which engine objects may pair: the groups' rule, never two parts of one body, and never two
/// objects of which neither is a trigger nor a dynamic body (nothing would come of it).
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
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

}  // namespace detail

using namespace detail;

PhysicsWorld::Impl::Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
    world.setForceUpdateAllAabbs(false);
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    btContactSolverInfo& info = world.getSolverInfo();
    info.m_numIterations = 10;
    info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    gContactAddedCallback = &CombineMaterials;
}

PhysicsWorld::Impl::~Impl() {
    for (auto& [id, j] : joints) DropConstraint(*j);
    for (auto& [id, c] : colliders) RemoveParts(*c);
    for (auto& [id, b] : bodies)
        if (b->body && b->inWorld) world.removeRigidBody(b->body.get());
    joints.clear();
    for (auto& [id, b] : bodies) b->body.reset();
    bodies.clear();
    colliders.clear();
}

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

}  // namespace rb
