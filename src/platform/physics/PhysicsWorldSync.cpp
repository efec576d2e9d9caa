/*
 * Brings the engine's world in line with the scene's objects. Sync asks StructureChanged whether
 * anything differs from what the slots recorded, lets Resolve rebuild what does, then updates
 * bodies, colliders and finally joint targets. Resolve works in a fixed order: joints let go,
 * colliders find their owners, bodies take their shapes, joints are built, trees are assigned. The
 * dirty flag ties these together, since whoever sets it causes another Resolve.
 */
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/physics/Collider.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {

using namespace detail;

namespace {
// Whether a collider's chain and its owner's scale are what its last check found unchanged.
bool RelativePoseSeen(const ColliderSlot& c) {
    // Needs an owner. The comparison is bit for bit, which is quick, and a mismatch only leads to
    // the full pose comparison.
    return ChainSeen(c) && std::memcmp(&c.checkedScale, &c.owner->last.s, sizeof(Vec3)) == 0;
}
}  // namespace

void PhysicsWorld::Impl::Resolve() {
    // Cleared first, so that a change flagged while this runs still reaches Sync.
    dirty = false;
    // Joints lose their constraint when a body went or a frame setting changed.
    for (auto it = joints.begin(); it != joints.end();) {
        JointSlot& j = *it->second;
        // Joints hold raw pointers to body slots, so this has to come before dead bodies are
        // erased below.
        if (j.c && (j.own->dead || (j.connected && j.connected->dead) ||
                    j.joint->Version() != j.builtVersion))
            DropConstraint(j);
        it = j.dead ? joints.erase(it) : std::next(it);
    }
    jointOrderStale = true;
    std::unordered_map<const SceneObject*, BodySlot*> byObject;
    // Colliders under the same body share one world pose, worked out for the first of them.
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
        // The nearest body at or above the collider owns it, and chain lists the objects passed on
        // the way. For a collider on C, under B, under body A, the chain is C, B; on A itself it
        // is empty; with no body it runs to the root.
        for (const SceneObject* o = &c.collider->Owner(); o; o = o->Parent()) {
            if (auto f = byObject.find(o); f != byObject.end()) {
                owner = f->second;
                break;
            }
            chain.push_back(o);
        }
        Pose rel;
        c.relChecked = false;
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
        // Scale is built into the shape, so a scale change needs a new one, while a move or a new
        // owner only places the parts again.
        const bool shapeChanged = !c.built || version != c.builtVersion || !Near(rel.s, c.rel.s);
        const bool placeChanged = shapeChanged || owner != c.owner || trigger != c.trigger ||
                                  (owner && !SamePose(rel, c.rel));
        if (!placeChanged) continue;
        RemoveParts(c);
        if (shapeChanged) {
            // A body's shape is rebuilt only further down and may refer to this one until then, so
            // the old shape is kept until retired is cleared.
            if (c.shape) retired.push_back(std::move(c.shape));
            ColliderShape d = c.collider->Shape();
            std::vector<Vec3> points;
            if (d.points) points = *d.points;
            // Only a convex mesh without points of its own asks the mesh source.
            if (d.kind == ColliderShape::Kind::ConvexMesh && points.empty() && meshSource)
                points = meshSource(c.collider->Owner());
            c.shape = BuildShape(d, rel.s, points);
            // The ray test reads this pointer to find the slot and its reach.
            if (c.shape) c.shape->setUserPointer(&c);
            c.builtVersion = version;
        }
        c.owner = owner;
        c.trigger = trigger;
        c.staticOnly = trigger && c.collider->StaticOnly();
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
        // Done after the collider loop, so a body with several changed colliders is rebuilt once.
        if (b.shapeDirty || !b.inWorld) RebuildBodyShape(b);
        b.parent = b.object->Parent();
        auto pb = byObject.find(b.parent);
        b.parentBody = pb != byObject.end() ? pb->second : nullptr;
        b.depth = 0;
        // Depth counts the ancestors: 0 for a root object, 2 for a grandchild.
        for (const SceneObject* o = b.parent; o; o = o->Parent()) ++b.depth;
        ++it;
    }
    // Dead colliders are erased only now that the bodies have been rebuilt without them.
    for (auto it = colliders.begin(); it != colliders.end();)
        it = it->second->dead ? colliders.erase(it) : std::next(it);
    // ColliderOrder notices only a change in count. One collider gone and one added would leave a
    // freed pointer in the list if it weren't emptied here.
    colliderOrder.clear();
    retired.clear();

    // LiveSlot accepts only bodies already in the world, so joints come after the bodies.
    for (auto& [id, j] : joints)
        if (!j->c) BuildConstraint(*j);

    writeOrder.clear();
    for (auto& [id, b] : bodies) writeOrder.push_back(b.get());
    // Parents come before their children, which AssignTrees depends on; equal depths keep the
    // map's order.
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const BodySlot* a, const BodySlot* b) { return a->depth < b->depth; });
    std::vector<BodySlot*> moved = AssignTrees(byObject);
    if (!moved.empty() && !filter.ownTreeTriggers) {
        // Pairs made before a body knew its tree (a body pairs as it enters the engine) go;
        // pairs refused under its old tree are found again by taking it and its triggers out
        // and back in (the engine makes a pair only when two boxes start to overlap).
        DropFilteredPairs();
        for (BodySlot* b : moved) {
            RemoveFromWorld(*b);
            AddToWorld(*b);
        }
        for (auto& [id, c] : colliders)
            if (c->sensor && c->owner &&
                std::find(moved.begin(), moved.end(), c->owner) != moved.end())
                ReAdd(*c->sensor);
    }
}

// A tree is named by the id of its topmost body. Each body copies the tree of its nearest ancestor
// body, already settled because writeOrder goes from shallow to deep: with 3 under 2 under 1, all
// three get tree 1. Returns the bodies whose tree changed.
std::vector<PhysicsWorld::Impl::BodySlot*> PhysicsWorld::Impl::AssignTrees(
    const std::unordered_map<const SceneObject*, BodySlot*>& byObject) {
    std::vector<BodySlot*> moved;
    for (BodySlot* b : writeOrder) {
        std::uint64_t tree = b->id;
        for (const SceneObject* o = b->parent; o; o = o->Parent())
            if (auto f = byObject.find(o); f != byObject.end()) {
                tree = f->second->tree;
                break;
            }
        if (tree != b->tree) moved.push_back(b);
        b->tree = tree;
    }
    return moved;
}

void PhysicsWorld::Impl::ReAdd(btCollisionObject& o) {
    // Removing the object destroys its broadphase handle, so group and mask are read first.
    const int group = o.getBroadphaseHandle()->m_collisionFilterGroup;
    const int mask = o.getBroadphaseHandle()->m_collisionFilterMask;
    world.removeCollisionObject(&o);
    world.addCollisionObject(&o, group, mask);
}

void PhysicsWorld::Impl::DropFilteredPairs() {
    struct Refused final : btOverlapCallback {
        const PairFilter* filter = nullptr;
        bool processOverlap(btBroadphasePair& pair) override {
            // Returning true tells the pair cache to delete the pair, hence the negation.
            return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    };
    Refused refused;
    refused.filter = &filter;
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&refused, &dispatcher);
}

const std::vector<PhysicsWorld::Impl::ColliderSlot*>& PhysicsWorld::Impl::ColliderOrder() {
    if (colliderOrder.size() != colliders.size()) {
        colliderOrder.clear();
        for (auto& [id, c] : colliders) colliderOrder.push_back(c.get());
    }
    return colliderOrder;
}

// Goes by a flag and not by count, so whoever adds or erases a joint has to set jointOrderStale.
const std::vector<PhysicsWorld::Impl::JointSlot*>& PhysicsWorld::Impl::JointOrder() {
    if (jointOrderStale) {
        jointOrder.clear();
        for (auto& [id, j] : joints) jointOrder.push_back(j.get());
        jointOrderStale = false;
    }
    return jointOrder;
}

bool PhysicsWorld::Impl::StructureChanged() {
    // No object changed its parent since every chain was last found as Resolve took it.
    const std::uint64_t hierarchy = scene ? scene->HierarchyVersion() : 0;
    // Version 0 stands for no scene or nothing checked yet, so it never allows the parent checks
    // to be skipped.
    const bool sameParents = scene && hierarchy == parentsSeen && parentsSeen != 0;
    if (!sameParents)
        for (auto& [id, b] : bodies)
            if (!b->dead && b->object->Parent() != b->parent) return true;
    for (ColliderSlot* cp : ColliderOrder()) {
        ColliderSlot& c = *cp;
        if (c.dead || !c.built || c.collider->Version() != c.builtVersion ||
            c.collider->IsTrigger() != c.trigger)
            return true;
        if (!sameParents) {
            // Climbs the parents alongside the recorded chain. After the last link the climb must
            // arrive at the owner's object, or at null when there is no owner.
            const SceneObject* o = &c.collider->Owner();
            for (const SceneObject* link : c.chain) {
                if (o != link) return true;
                o = o->Parent();
            }
            if (o != (c.owner ? c.owner->object : nullptr)) return true;
        }
        if (c.owner) {
            if (c.owner->dead) return true;
            // A collider on the body's own object can differ from it only by scale.
            if (c.chain.empty()) {
                if (!SamePose(Pose{{}, {}, c.owner->last.s}, c.rel)) return true;
            } else if (!RelativePoseSeen(c)) {
                if (!SamePose(RelativePose(c, c.owner->last), c.rel)) return true;
                // The chain did change but the pose is still close enough, so it is recorded as
                // seen and the next check takes the quick way.
                SeeChain(c);
                c.checkedScale = c.owner->last.s;
            }
        }
    }
    // A joint without a constraint is no reason to resolve; otherwise one that can't be built
    // would force a Resolve on each Sync.
    for (const JointSlot* j : JointOrder())
        if (j->c && j->joint->Version() != j->builtVersion) return true;
    // Recorded only when all checks pass. The early returns leave the old value, so parents are
    // compared again next time.
    parentsSeen = hierarchy;
    return false;
}

void PhysicsWorld::Impl::Sync() {
    // Updating bodies or colliders may set dirty again. Three passes bound the loop, and a flag
    // still set then carries over to the next Sync.
    for (int pass = 0; pass < 3; ++pass) {
        if (!dirty) dirty = StructureChanged();
        if (dirty) Resolve();
        UpdateBodies();
        UpdateColliders();
        if (!dirty) break;
    }
    // Comes last so that constraints built above get their target within the same Sync.
    UpdateJoints();
}

}  // namespace rb
