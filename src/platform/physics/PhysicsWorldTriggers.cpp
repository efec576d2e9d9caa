#include <algorithm>
#include <iterator>

#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

namespace rb {

using namespace detail;

namespace {
// How a touching pair leaves: at once when its shapes are farther apart than the gap (a third
// of a fist's sensor), else once they have been apart at this many step ends in a row.
constexpr float kTriggerLeaveGap = 0.04f;
constexpr int kTriggerLeaveSteps = 2;
}  // namespace

void detail::WorldDispatcher::releaseManifold(btPersistentManifold* manifold) {
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    if (a->getUserIndex() == kSensorObject || b->getUserIndex() == kSensorObject) {
        auto it = std::find(sensorManifolds.begin(), sensorManifolds.end(), manifold);
        if (it != sensorManifolds.end()) {
            *it = sensorManifolds.back();
            sensorManifolds.pop_back();
        }
    }
    btCollisionDispatcher::releaseManifold(manifold);
}

ColliderSlot* PhysicsWorld::Impl::Live(std::uint64_t id) {
    auto it = colliders.find(id);
    return (it != colliders.end() && !it->second->dead) ? it->second.get() : nullptr;
}

bool PhysicsWorld::Impl::Touching(const Pair& p) const {
    return std::binary_search(touching.begin(), touching.end(), p);
}

SceneObject* PhysicsWorld::Impl::BodyObjectOf(const ColliderSlot& c) {
    if (!c.owner || c.owner->dead || c.owner->object == &c.collider->Owner()) return nullptr;
    return c.owner->object;
}

void PhysicsWorld::Impl::Deliver(bool enter, Collider& self, SceneObject* bodyObject,
                                 Collider& other) {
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

void PhysicsWorld::Impl::CollectPairs(std::vector<Pair>& overlapping, std::vector<Pair>& near) {
    overlapping.clear();
    near.clear();
    // The pairs come out sorted, so the order the manifolds are read in does not matter.
    for (btPersistentManifold* m : dispatcher.sensorManifolds) {
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // The engine finds and keeps contact points only this far apart: at least the leave
        // gap, so that a pair within it is seen as near.
        if (m->getContactBreakingThreshold() < kTriggerLeaveGap)
            m->setContactBreakingThreshold(kTriggerLeaveGap);
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTriggerLeaveGap) continue;
            ColliderSlot* ca = ColliderAt(a, pt.m_index0);
            ColliderSlot* cb = ColliderAt(b, pt.m_index1);
            if (!ca || !cb || ca == cb || ca->dead || cb->dead) continue;
            const Pair p(std::min(ca->id, cb->id), std::max(ca->id, cb->id));
            near.push_back(p);
            if (pt.getDistance() <= 0) overlapping.push_back(p);
        }
    }
    for (std::vector<Pair>* v : {&overlapping, &near}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
}

void PhysicsWorld::Impl::ReportTriggers() {
    // The step's pairs go to vectors kept from step to step (no handler runs before they are
    // used up); the pairs to deliver go to vectors of their own, as handlers may do anything.
    std::vector<Pair>& now = scratchOverlapping;
    std::vector<Pair>& near = scratchNear;
    std::vector<Pair> leaves, enters;
    CollectPairs(now, near);
    // A pair enters at the first step's end at which its shapes overlap. It leaves at once when
    // they are farther apart than the leave gap, and when nearer only once they have been
    // apart at kTriggerLeaveSteps step ends in a row. A part resting against a trigger, pushed
    // on by the solver, comes clear of it by a little for a single step now and then; that is
    // jitter of one contact, not a new touch.
    for (const Pair& p : touching) {
        if (std::binary_search(now.begin(), now.end(), p))
            apartSteps.erase(p);
        else if (!std::binary_search(near.begin(), near.end(), p) ||
                 ++apartSteps[p] >= kTriggerLeaveSteps)
            leaves.push_back(p);
    }
    std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(),
                        std::back_inserter(enters));
    for (const Pair& p : leaves) {
        apartSteps.erase(p);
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

void PhysicsWorld::Impl::LeaveAll(ColliderSlot& gone, bool deliver) {
    std::vector<Pair> ended;
    std::erase_if(touching, [&](const Pair& p) {
        if (p.first != gone.id && p.second != gone.id) return false;
        ended.push_back(p);
        apartSteps.erase(p);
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

}  // namespace rb
