#include <algorithm>
#include <vector>

#include "platform/physics/Joint.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {

namespace detail {

/// Which engine objects may pair: the groups' rule, never two parts of one body, and never two
/// objects of which neither is a trigger nor a dynamic body (nothing would come of it).
/// A static-only trigger pairs with nothing that belongs to a body.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    const BodySlot* ba = BodyOf(oa);
    const BodySlot* bb = BodyOf(ob);
    if (ba && ba == bb) return false;
    const ColliderSlot* sa = oa->getUserIndex() == kSensorObject
                                 ? static_cast<const ColliderSlot*>(oa->getUserPointer())
                                 : nullptr;
    const ColliderSlot* sb = ob->getUserIndex() == kSensorObject
                                 ? static_cast<const ColliderSlot*>(ob->getUserPointer())
                                 : nullptr;
    if ((bb && sa && sa->staticOnly) || (ba && sb && sb->staticOnly)) return false;
    bool sensor = sa || sb;
    if (sensor && !ownTreeTriggers && ba && bb && ba->tree == bb->tree) return false;
    auto dynamic = [](const btCollisionObject* o) {
        return o->getUserIndex() == kBodyObject && !o->isStaticOrKinematicObject();
    };
    return sensor || dynamic(oa) || dynamic(ob);
}

void NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
              const btDispatcherInfo& info) {
    if (!static_cast<WorldDispatcher&>(dispatcher).triggersThisPart) {
        auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (a->getUserIndex() == kSensorObject || b->getUserIndex() == kSensorObject) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

btPersistentManifold* WorldDispatcher::getNewManifold(const btCollisionObject* b0,
                                                      const btCollisionObject* b1) {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    // Only solid pairs of separate trees: a tree's bodies move together, and triggers keep
    // the distance their report asks for (CollectPairs).
    const bool solid = b0->getUserIndex() != kSensorObject && b1->getUserIndex() != kSensorObject;
    if (contactDistance > m->getContactBreakingThreshold() && solid && !OneTree(b0, b1))
        m->setContactBreakingThreshold(contactDistance);
    if (!solid) sensorManifolds.push_back(m);
    return m;
}

bool OneTree(const btCollisionObject* a, const btCollisionObject* b) {
    return a->getUserIndex() == kBodyObject && b->getUserIndex() == kBodyObject &&
           static_cast<const BodySlot*>(a->getUserPointer())->tree ==
               static_cast<const BodySlot*>(b->getUserPointer())->tree;
}

btCollisionAlgorithm* WorldDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                     const btCollisionObjectWrapper* b,
                                                     btPersistentManifold* manifold,
                                                     ebtDispatcherQueryType query) {
    const int type = a->getCollisionShape()->getShapeType();
    if (contactDistance > 0 && distanceTest && query == BT_CONTACT_POINT_ALGORITHMS &&
        type == b->getCollisionShape()->getShapeType() &&
        (type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE)) {
        const btCollisionObject* oa = a->getCollisionObject();
        const btCollisionObject* ob = b->getCollisionObject();
        if (oa->getUserIndex() == kBodyObject && ob->getUserIndex() == kBodyObject &&
            !OneTree(oa, ob)) {
            btCollisionAlgorithmConstructionInfo info;
            info.m_dispatcher1 = this;
            info.m_manifold = manifold;
            return distanceTest->CreateCollisionAlgorithm(info, a, b);
        }
    }
    return btCollisionDispatcher::findAlgorithm(a, b, manifold, query);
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
    dispatcher.setNearCallback(&NearPair);
    dispatcher.distanceTest = config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE,
                                                                     CONVEX_HULL_SHAPE_PROXYTYPE);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& [id, j] : joints) DropConstraint(*j);
    for (auto& [id, c] : colliders) RemoveParts(*c);
    for (auto& [id, b] : bodies)
        if (b->body && b->inWorld) world.removeRigidBody(b->body.get());
    joints.clear();
    jointOrder.clear();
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
    // checks, so they meet a contact before they are deep inside the other body. The first
    // part may be the shortest (SetFirstPartShare): velocities set for the step act in it.
    if (m.substeps == 1) {
        const auto whole = static_cast<btScalar>(dt);
        m.world.stepSimulation(whole, 0, whole);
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
            // Trigger pairs are tested in the last part only: that is where the events are
            // read from, and a trigger's own pose stays the one it had at the step's start.
            m.dispatcher.triggersThisPart = i == m.substeps - 1;
            const auto part = static_cast<btScalar>(PartLength(i, dt));
            m.world.stepSimulation(part, 0, part);
        }
        m.dispatcher.triggersThisPart = true;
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

float PhysicsWorld::FirstPartShare() const {
    return impl_->firstPartShare;
}

void PhysicsWorld::SetFirstPartShare(float share) {
    impl_->firstPartShare = Finite(share) && share > 0 && share <= 0.9f ? share : 0.0f;
}

double PhysicsWorld::PartLength(int index, double dt) const {
    const Impl& m = *impl_;
    if (m.substeps <= 1) return dt;
    if (m.firstPartShare <= 0) return dt / m.substeps;
    const double first = dt * static_cast<double>(m.firstPartShare);
    return index == 0 ? first : (dt - first) / (m.substeps - 1);
}

float PhysicsWorld::ContactDistance() const {
    return static_cast<float>(impl_->dispatcher.contactDistance);
}

void PhysicsWorld::SetContactDistance(float distance) {
    impl_->dispatcher.contactDistance = Sane(distance, 0, 0.5f, 0);
}

float PhysicsWorld::BoundsMargin() const {
    return static_cast<float>(impl_->boundsMargin);
}

void PhysicsWorld::SetBoundsMargin(float margin) {
    Impl& m = *impl_;
    const btScalar reach = Sane(margin, 0, 0.5f, 0);
    if (reach == m.boundsMargin) return;
    m.boundsMargin = reach;
    // Compound shapes keep their children's boxes: the bodies are built anew.
    for (auto& [id, c] : m.colliders)
        if (c->built && c->owner && !c->trigger) {
            c->reach = reach;
            c->owner->shapeDirty = true;
            m.dirty = true;
        }
}

bool PhysicsWorld::OwnTreeTriggers() const {
    return impl_->filter.ownTreeTriggers;
}

void PhysicsWorld::SetOwnTreeTriggers(bool on) {
    Impl& m = *impl_;
    if (m.filter.ownTreeTriggers == on) return;
    m.filter.ownTreeTriggers = on;
    if (!on) {
        m.DropFilteredPairs();
        return;
    }
    // The broadphase makes a pair only when two boxes start to overlap: the triggers go out
    // and back in, so the pairs refused so far are found again.
    for (auto& [id, c] : m.colliders)
        if (c->sensor) m.ReAdd(*c->sensor);
}

int PhysicsWorld::SolverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    impl_->world.getSolverInfo().m_numIterations = std::max(iterations, 1);
}

bool PhysicsWorld::SplitImpulse() const {
    return impl_->world.getSolverInfo().m_splitImpulse != 0;
}

void PhysicsWorld::SetSplitImpulse(bool on) {
    impl_->world.getSolverInfo().m_splitImpulse = on ? 1 : 0;
}

void PhysicsWorld::SetMeshPointSource(MeshPointSource source) {
    impl_->meshSource = std::move(source);
}

}  // namespace rb
