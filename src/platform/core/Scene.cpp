/*
 * Runs the life of a scene: it owns the objects, brings their components live, steps them each
 * frame and frees them. Awaken, activity changes, added components and clones all lead to
 * BringLive, which runs OnCreate and OnEnable; OnStart is left to a pass in Frame. Destroy only
 * marks and queues, and FlushDestroys frees at the end of Frame, so raw component pointers copied
 * during a frame stay usable until then. The traversal lists are caches, rebuilt when orderDirty_
 * is set. Hooks run under Guard, so a std::exception is logged and the frame goes on.
 */
#include "platform/core/Scene.hpp"

#include <algorithm>
#include <exception>
#include <set>
#include <unordered_set>

#include "platform/core/Log.hpp"

namespace rb {
namespace {

/// Points references that target something inside a cloned subtree at the copy.
class RemapVisitor final : public FieldVisitor {
  public:
    // The map is held by reference and must outlive the visitor.
    explicit RemapVisitor(const std::map<const Object*, Object*>& map) : map_(map) {}
    void Value(const char*, bool&, const FieldRule&) override {}
    void Value(const char*, int&, const FieldRule&) override {}
    void Value(const char*, float&, const FieldRule&) override {}
    void Value(const char*, std::string&, const FieldRule&) override {}
    void Value(const char*, Vec3&, const FieldRule&) override {}
    void Value(const char*, Color&, const FieldRule&) override {}
    void Value(const char*, Quat&, const FieldRule&) override {}
    void Value(const char*, ClickBinding& b, const FieldRule&) override {
        Remap(b.target);
        if (auto* r = std::get_if<Ref<SceneObject>>(&b.argument)) Remap(*r);
    }
    void Reference(const char*, RefBase& ref, const RefType&, const FieldRule&) override {
        Remap(ref);
    }
    void List(const char*, ListField& list, const FieldRule&) override {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            // An element that is not itself a reference is visited with this same visitor, which
            // reaches references nested inside it.
            if (RefBase* r = list.RefAt(i))
                Remap(*r);
            else
                list.VisitElement(i, "", *this);
        }
    }

  private:
    void Remap(RefBase& ref) {
        // Raw is null for an unset or stale reference, and null is no key in the map, so such
        // references stay as they are, as do those to targets outside the subtree.
        if (auto it = map_.find(ref.Raw()); it != map_.end()) ref.Set(it->second);
    }
    const std::map<const Object*, Object*>& map_;
};

}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    // From here Destroy does nothing and activity or enabled changes run no hooks, so a hook that
    // toggles or destroys something cannot upset the two passes below.
    tearingDown_ = true;
    // Every live component is disabled, then every created one destroyed, children first, so
    // class-wide references and subscriptions are released before anything is freed.
    std::vector<SceneObject*> all = AllObjects();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->live_) {
                c->live_ = false;
                Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
            }
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->created_) {
                c->created_ = false;
                Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
            }
    routines_.clear();
    calls_.clear();
    roots_.clear();
    objects_.clear();
    systems_.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    Attach(o, parent);
    RecomputeActive(o, parent ? parent->ActiveInHierarchy() : true);
    return o;
}

// The object must not be linked anywhere yet: nothing here removes an old entry, so a second
// Attach without Detach would list it twice. Callers follow up with RecomputeActive, as the active
// flag is not touched here.
void Scene::Attach(SceneObject& object, SceneObject* parent) {
    object.transform_.Invalidate();
    if (parent) {
        object.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&object);
    } else {
        object.transform_.parent_ = nullptr;
        roots_.push_back(&object);
    }
    ++hierarchyVersion_;
    orderDirty_ = true;
}

void Scene::Detach(SceneObject& object) {
    // The list is picked while parent_ is still set; clearing that first would search the roots
    // for a child.
    auto& list = object.transform_.parent_ ? object.transform_.parent_->children_ : roots_;
    std::erase(list, &object);
    object.transform_.Invalidate();
    object.transform_.parent_ = nullptr;
    ++hierarchyVersion_;
    orderDirty_ = true;
}

// A child with its own flag on still comes out inactive under an inactive parent. This updates
// flags only; running hooks is up to the callers.
void Scene::RecomputeActive(SceneObject& object, bool parentActive) {
    object.activeInHierarchy_ = parentActive && object.activeSelf_;
    for (SceneObject* c : object.transform_.children_)
        RecomputeActive(*c, object.activeInHierarchy_);
}

// Lists a parent before its children, so walking the result backwards gives the children-first
// order that teardown uses.
void Scene::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) const {
    out.push_back(&object);
    for (SceneObject* c : object.transform_.children_) CollectSubtree(*c, out);
}

std::vector<SceneObject*> Scene::AllObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(objects_.size());
    for (SceneObject* r : roots_) CollectSubtree(*r, out);
    return out;
}

void Scene::CollectOrder(SceneObject& object, std::vector<Component*>& out) const {
    for (auto& c : object.components_) out.push_back(c.get());
    for (SceneObject* c : object.transform_.children_) CollectOrder(*c, out);
}

// Returns the cache itself, so code that runs hooks while walking it takes a copy first. StepHooks
// is read only during a rebuild, so a component's answer must not change between rebuilds.
const std::vector<Component*>& Scene::Order() {
    if (orderDirty_) {
        order_.clear();
        for (SceneObject* r : roots_) CollectOrder(*r, order_);
        stepOrder_.clear();
        frameOrder_.clear();
        for (Component* c : order_) {
            const unsigned hooks = c->StepHooks();
            if (hooks & Component::kPhysicsStepHook) stepOrder_.push_back(c);
            if (hooks & Component::kFrameHook) frameOrder_.push_back(c);
        }
        orderDirty_ = false;
    }
    return order_;
}

const std::vector<Component*>& Scene::HookOrder(Component::StepHook hook) {
    Order();
    return hook == Component::kPhysicsStepHook ? stepOrder_ : frameOrder_;
}

// Logs a std::exception with the component's type, the hook name and the object's path; other
// exception types pass through. Callers set their state flags before the call, so an OnCreate that
// failed is not run again.
void Scene::Guard(const Component* component, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        std::string who = component ? std::string(component->TypeName()) : std::string("scene");
        std::string where = component && component->owner_ ? component->owner_->Path() : "";
        Log::Error(who + "." + hook + " on '" + where + "' failed: " + e.what());
    }
}

void Scene::ForEachLive(SceneObject& object, const char* hook,
                        const std::function<void(Component&)>& fn) {
    // Copied because fn may add components to the object. The flags are tested just before each
    // call, so a component disabled by an earlier one is skipped.
    std::vector<Component*> comps;
    for (auto& c : object.components_) comps.push_back(c.get());
    for (Component* c : comps)
        if (c->live_ && !c->pendingDestroy_) Guard(c, hook, [&] { fn(*c); });
}

// Two passes, so the components that can be created have all had OnCreate before the first
// OnEnable. A disabled component on an active object still gets OnCreate; only OnEnable needs it
// enabled.
void Scene::BringLive(std::vector<Component*>& components) {
    for (Component* c : components) {
        if (c->created_ || c->pendingDestroy_ || !c->owner_->ActiveInHierarchy()) continue;
        // Set before the hook, because OnCreate may toggle activity and lead back into BringLive,
        // which would otherwise run it a second time.
        c->created_ = true;
        Guard(c, "OnCreate", [c] { c->OnCreate(); });
    }
    for (Component* c : components) {
        // Tested anew, as an OnCreate above may have disabled, deactivated or destroyed the
        // component.
        if (!c->created_ || c->live_ || c->pendingDestroy_ || !c->IsActiveAndEnabled()) continue;
        c->live_ = true;
        // Tells Frame to look for components waiting for OnStart. Disabling does not clear
        // started_, so enabling again brings another OnEnable but no second OnStart.
        startPending_ = true;
        Guard(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

// Until this runs, activity and enabled changes call no hooks, so a scene can be assembled in full
// first. awake_ is set before BringLive so that components added by an OnCreate are brought live
// as well.
void Scene::Awaken() {
    if (awake_) return;
    awake_ = true;
    std::vector<Component*> all = Order();
    BringLive(all);
}

// Children go first. The active flags must already be recomputed, because only components that are
// live but no longer active and enabled get OnDisable; one that a hook has switched back on is
// left alone.
void Scene::DisableBelow(SceneObject& object) {
    for (SceneObject* c : std::vector<SceneObject*>(object.transform_.children_)) DisableBelow(*c);
    for (auto& comp : object.components_) {
        Component* c = comp.get();
        if (c->live_ && !c->IsActiveAndEnabled()) {
            c->live_ = false;
            Guard(c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
}

void Scene::StopRoutinesOf(const SceneObject& object) {
    for (auto& e : routines_) {
        // The expired test comes first because owner dangles once the component is freed. Ended
        // routines are only emptied here, and RunRoutines erases the entries later.
        if (e->life.expired() || !e->routine.Valid()) continue;
        if (e->owner->owner_->GetTransform().IsBelow(object.GetTransform())) e->routine = Routine{};
    }
}

// wasActive is the state in the hierarchy before the change. Switching on a child under an
// inactive parent gives false before and after, so no hook runs until the parent is switched on
// too.
void Scene::OnActivityChanged(SceneObject& object, bool wasActive) {
    RecomputeActive(object, object.Parent() ? object.Parent()->ActiveInHierarchy() : true);
    if (!awake_ || tearingDown_) return;
    bool now = object.ActiveInHierarchy();
    if (wasActive && !now) {
        StopRoutinesOf(object);
        DisableBelow(object);
    } else if (!wasActive && now) {
        std::vector<Component*> comps;
        CollectOrder(object, comps);
        BringLive(comps);
    }
}

// Unlike deactivating the object, disabling one component leaves its routines running.
void Scene::OnComponentEnabledChanged(Component& c) {
    if (!awake_ || tearingDown_) return;
    if (c.IsActiveAndEnabled() && !c.live_) {
        std::vector<Component*> one{&c};
        BringLive(one);
    } else if (!c.IsActiveAndEnabled() && c.live_) {
        c.live_ = false;
        Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void Scene::OnComponentAdded(Component& c) {
    orderDirty_ = true;
    if (!awake_ || tearingDown_) return;
    std::vector<Component*> one{&c};
    BringLive(one);
}

// Clone passes no parent, so the topmost copy stays unlinked while the tree is built. map gains a
// pair for each copied object and component. Anything pending destruction is left out, so
// references to it keep their old target.
void Scene::CopySubtree(const SceneObject& src, SceneObject* parent,
                        std::map<const Object*, Object*>& map, std::vector<SceneObject*>& created) {
    objects_.push_back(std::make_unique<SceneObject>(*this, src.name_));
    SceneObject& o = *objects_.back();
    o.tag_ = src.tag_;
    o.activeSelf_ = src.activeSelf_;
    o.transform_.localPosition_ = src.transform_.localPosition_;
    o.transform_.localRotation_ = src.transform_.localRotation_;
    o.transform_.localScale_ = src.transform_.localScale_;
    o.transform_.Edited();
    if (parent) {
        o.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&o);
        ++hierarchyVersion_;
    }
    map[&src] = &o;
    created.push_back(&o);
    for (auto& c : src.components_) {
        if (c->pendingDestroy_) continue;
        std::unique_ptr<Component> copy = c->CloneComponent();
        copy->owner_ = &o;
        map[c.get()] = copy.get();
        o.components_.push_back(std::move(copy));
    }
    for (SceneObject* child : src.transform_.children_)
        if (!child->pendingDestroy_) CopySubtree(*child, &o, map, created);
}

SceneObject& Scene::Clone(const SceneObject& source, SceneObject* parent) {
    std::map<const Object*, Object*> map;
    std::vector<SceneObject*> created;
    CopySubtree(source, nullptr, map, created);
    SceneObject& root = *created.front();
    // Remapping waits until the whole subtree exists, since a field may refer to an object copied
    // later. A button that points at a panel inside the subtree ends up with the copied panel; a
    // reference to something outside still names the original.
    RemapVisitor remap(map);
    for (SceneObject* o : created)
        for (auto& c : o->components_) c->VisitFields(remap);
    // Attached only after copying, so parent may lie inside source without the copy being copied
    // in turn. Attach also marks the order stale, which CopySubtree does not.
    Attach(root, parent);
    RecomputeActive(root, parent ? parent->ActiveInHierarchy() : true);
    if (awake_ && root.ActiveInHierarchy()) {
        std::vector<Component*> comps;
        CollectOrder(root, comps);
        BringLive(comps);
    }
    return root;
}

// Marks the whole subtree at once, which stops its frame hooks, but queues only the top.
// Destroying a parent and then its child adds one entry; child first adds two, and FlushDestroys
// then frees only the parent.
void Scene::Destroy(SceneObject& object) {
    if (object.pendingDestroy_ || tearingDown_) return;
    std::vector<SceneObject*> sub;
    CollectSubtree(object, sub);
    for (SceneObject* o : sub) {
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) c->pendingDestroy_ = true;
    }
    destroyObjects_.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.pendingDestroy_ || tearingDown_) return;
    component.pendingDestroy_ = true;
    destroyComponents_.push_back(&component);
}

void Scene::FreeObject(SceneObject& object) {
    std::vector<SceneObject*> sub;
    CollectSubtree(object, sub);
    // Children first: disable, then destroy.
    for (auto it = sub.rbegin(); it != sub.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->live_) {
                c->live_ = false;
                Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
            }
    for (auto it = sub.rbegin(); it != sub.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->created_) {
                c->created_ = false;
                Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
            }
    // Hooks have run while the subtree was still linked and allocated. Now it is unlinked first,
    // because the erase below frees the objects that the lists point at.
    Detach(object);
    std::unordered_set<const SceneObject*> doomed(sub.begin(), sub.end());
    std::erase_if(objects_,
                  [&](const std::unique_ptr<SceneObject>& o) { return doomed.count(o.get()); });
}

void Scene::FlushDestroys() {
    // OnDestroy may destroy more; keep going until nothing is pending (bounded for safety).
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty());
         ++round) {
        // Moved out because the hooks below may queue more components, which the next round
        // handles. Anything left after the last round stays queued for the next flush.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : comps) {
            if (c->owner_->pendingDestroy_) continue;  // goes with its object below
            if (c->live_) {
                c->live_ = false;
                Guard(c, "OnDisable", [c] { c->OnDisable(); });
            }
            if (c->created_) {
                c->created_ = false;
                Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            // The erase frees the component, so it follows both hooks and c must not be used after
            // it.
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            orderDirty_ = true;
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        // Free outermost objects only; a destroyed child of a destroyed parent goes with it.
        std::set<SceneObject*> set(objs.begin(), objs.end());
        for (SceneObject* o : objs) {
            bool underAnother = false;
            for (SceneObject* p = o->Parent(); p; p = p->Parent())
                if (set.count(p)) underAnother = true;
            if (!underAnother) FreeObject(*o);
        }
    }
}

// every selects the kind of call: below 0 it fires once, 0 fires once a frame when due, and above
// 0 it repeats at that interval.
void Scene::ScheduleCall(Component& owner, std::function<void()> fn, double seconds, double every) {
    if (seconds < 0) seconds = 0;
    calls_.push_back({&owner, std::weak_ptr<char>(owner.Life()), std::move(fn),
                      clock_.Time() + seconds, every, callSeq_++});
}

void Scene::RunDelayedCalls() {
    const double now = clock_.Time() + 1e-9;
    const std::uint64_t limit = callSeq_;
    // Fire due calls in order of due time, then of scheduling; a repeating call that fell
    // behind catches up within the frame. Calls scheduled meanwhile wait for the next frame.
    for (int guard = 0; guard < 100000; ++guard) {
        DelayedCall* next = nullptr;
        for (auto& c : calls_) {
            if (c.seq >= limit || !c.fn || c.due > now) continue;
            if (!next || c.due < next->due || (c.due == next->due && c.seq < next->seq)) next = &c;
        }
        if (!next) break;
        // life is tested first, since owner may be read only while the component exists.
        if (next->life.expired() || next->owner->pendingDestroy_) {
            next->fn = nullptr;
            continue;
        }
        std::function<void()> fn = next->fn;
        Component* owner = next->owner;
        // The entry is updated before fn runs. With due 1.0, interval 0.1 and the clock at 1.35,
        // the loop fires for 1.0, 1.1, 1.2 and 1.3 and leaves 1.4. An interval of 0 is moved just
        // past now, so it cannot fire twice in a frame.
        if (next->every < 0)
            next->fn = nullptr;
        else
            next->due = next->every > 0 ? next->due + next->every : clock_.Time() + 1e-6;
        std::uint64_t seq = next->seq;
        Guard(owner, "delayed call", fn);
        (void)seq;  // `next` may dangle now: calls_ can grow inside fn
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return !c.fn || c.life.expired(); });
}

void Scene::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return;
    if (!owner.owner_ || !owner.owner_->ActiveInHierarchy()) {
        Log::Error(std::string(owner.TypeName()) +
                   ": a routine cannot start on an inactive object");
        return;
    }
    // Held by pointer, so raw stays valid if the routine starts others and routines_ grows while
    // it runs.
    auto entry = std::make_unique<RoutineEntry>(
        RoutineEntry{&owner, std::weak_ptr<char>(owner.Life()), std::move(routine)});
    entry->routine.GetHandle().promise().clock = &clock_;
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    // Runs at once up to its first wait.
    Routine::Handle h = raw->routine.GetHandle();
    h.resume();
    bool failed = false;
    if (h.promise().error) {
        failed = true;
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string(owner.TypeName()) + " routine failed: " + e.what());
        } catch (...) {
            Log::Error(std::string(owner.TypeName()) + " routine failed");
        }
    }
    // Emptied and not erased, as this may be called from inside RunRoutines, which sweeps empty
    // entries after its loop.
    if (failed || h.done()) raw->routine = Routine{};
}

// Returns true when the routine is over, by ending, failing or losing its owner, and false when it
// goes on in a later frame. Only the innermost child is resumed, since its parents wait for it.
bool Scene::ResumeRoutine(RoutineEntry& entry) {
    if (entry.life.expired() || !entry.routine.Valid()) return true;
    Routine::Handle root = entry.routine.GetHandle();
    auto fail = [&](Routine::Handle h) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string(entry.owner->TypeName()) + " routine failed: " + e.what());
        } catch (...) {
            Log::Error(std::string(entry.owner->TypeName()) + " routine failed");
        }
        return true;
    };
    // Each pass can settle one nested end: with A waiting on B and B on C, the end of C resumes B,
    // and if B ends too the next pass resumes A. After 64 passes the rest waits for the next
    // frame.
    for (int guard = 0; guard < 64; ++guard) {
        Routine::Handle parent{}, leaf = root;
        while (leaf.promise().child) {
            parent = leaf;
            leaf = leaf.promise().child;
        }
        if (leaf.done()) {
            if (leaf.promise().error) return fail(leaf);
            if (!parent) return true;
            parent.promise().child.destroy();
            parent.promise().child = {};
            parent.resume();  // the nested routine ended: its parent goes on in this frame
            if (parent.promise().error) return fail(parent);
            continue;
        }
        auto& ready = leaf.promise().ready;
        if (ready && !ready(clock_)) return false;
        // Cleared before resuming, so the condition just met is not tested again and the routine
        // can set a new one.
        ready = nullptr;
        leaf.resume();
        if (leaf.promise().error) return fail(leaf);
        if (!leaf.done()) return false;  // waiting again: next check next frame
    }
    return false;
}

void Scene::RunRoutines() {
    // The count is fixed and entries are reached by index: routines started inside the loop are
    // appended, may move the vector and get their next turn in the following frame.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (!e->routine.Valid()) continue;
        if (e->life.expired() || e->owner->pendingDestroy_ || ResumeRoutine(*e))
            e->routine = Routine{};
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
        return !e->routine.Valid() || e->life.expired();
    });
}

// The order is OnStart, early systems, as many fixed steps as the clock grants, OnFrame, delayed
// calls, routines and late systems. Destruction comes last because the copied lists hold raw
// pointers.
void Scene::Frame(double realDelta) {
    if (!awake_) Awaken();
    clock_.BeginFrame(realDelta);
    auto liveAndStarted = [](Component* c) {
        return c->live_ && c->started_ && !c->pendingDestroy_;
    };
    // The per-step hooks run for every component whose class has them (most keep the empty
    // defaults, which are skipped): call them directly and go through Guard only to log a
    // failure, which Guard does by rethrowing it.
    auto hook = [](Component* c, const char* name, void (Component::*fn)()) {
        try {
            (c->*fn)();
        } catch (const std::exception&) {
            Guard(c, name, [] { throw; });
        }
    };

    // Only a component that went live since the last look can be waiting for its start.
    std::vector<Component*> snap;
    if (startPending_) {
        // Cleared before the pass, so a component that goes live inside an OnStart raises it again
        // for the next frame.
        startPending_ = false;
        snap = Order();
        for (Component* c : snap)
            if (c->live_ && !c->started_ && !c->pendingDestroy_) {
                c->started_ = true;
                Guard(c, "OnStart", [c] { c->OnStart(); });
            }
    }

    std::vector<SceneSystem*> systems;
    for (auto& [t, s] : systems_) systems.push_back(s.get());
    for (SceneSystem* s : systems) Guard(nullptr, "EarlyFrame", [&] { s->EarlyFrame(*this); });

    while (clock_.TakeFixedStep()) {
        clock_.SetInFixedStep(true);
        snap = HookOrder(Component::kPhysicsStepHook);
        for (Component* c : snap)
            if (liveAndStarted(c)) hook(c, "OnPhysicsStep", &Component::OnPhysicsStep);
        // Copied again so that a system registered by the hooks just run takes part in this step.
        systems.clear();
        for (auto& [t, s] : systems_) systems.push_back(s.get());
        for (SceneSystem* s : systems)
            Guard(nullptr, "FixedStep", [&] { s->FixedStep(*this, Clock::kFixedStep); });
        clock_.SetInFixedStep(false);
    }

    snap = HookOrder(Component::kFrameHook);
    for (Component* c : snap)
        if (liveAndStarted(c)) hook(c, "OnFrame", &Component::OnFrame);

    RunDelayedCalls();
    RunRoutines();

    systems.clear();
    for (auto& [t, s] : systems_) systems.push_back(s.get());
    for (SceneSystem* s : systems)
        Guard(nullptr, "LateFrame", [&] { s->LateFrame(*this, clock_.DeltaTime()); });

    FlushDestroys();
}

// Does not ask for started_, so a live component can get OnApplicationPause before its OnStart.
void Scene::SendApplicationPause(bool paused) {
    std::vector<Component*> snap = Order();
    for (Component* c : snap)
        if (c->live_ && !c->pendingDestroy_)
            Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void Scene::SendApplicationFocus(bool focused) {
    std::vector<Component*> snap = Order();
    for (Component* c : snap)
        if (c->live_ && !c->pendingDestroy_)
            Guard(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

Services& Scene::GetServices() const {
    // Thrown inside a hook, this ends up as a line in the error log through Guard.
    if (!services_) throw MissingReference("this scene has no services");
    return *services_;
}

}  // namespace rb

namespace rb {

std::vector<SceneObject*> Scene::FindWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    // Results follow the hierarchy, parents before children, not the order of creation.
    for (SceneObject* o : AllObjects())
        if (o->ActiveInHierarchy() && !o->PendingDestroy() && o->CompareTag(tag)) out.push_back(o);
    return out;
}

// For "Canvas/Panel/Button" a root named Canvas is matched and its FindChild gets "Panel/Button".
// Roots may share a name, so a failed search goes on to the next one. Inactive roots are matched
// too.
SceneObject* Scene::FindObject(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneObject* o = r->FindChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

}  // namespace rb
