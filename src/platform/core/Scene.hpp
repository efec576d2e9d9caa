#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Callback.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/time/Clock.hpp"
#include "platform/time/Routine.hpp"

namespace rb {

class Services;
class ComponentRegistry;

/// An engine module that takes part in the frame loop (physics, input, UI, tweens, services).
/// Systems are owned by the scene and live as long as it does.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    /// Order among systems within each phase; lower runs first.
    virtual int Order() const { return 0; }
    /// Early in the frame, after pending OnStarts: input, pointer dispatch, service callbacks.
    virtual void EarlyFrame(Scene&) {}
    /// Once per fixed step, after every component's OnPhysicsStep: the physics world steps and
    /// reports trigger contacts.
    virtual void FixedStep(Scene&, double /*dt*/) {}
    /// Late in the frame, after routines: tweens, particles, animation blending.
    virtual void LateFrame(Scene&, double /*dt*/) {}
};

/// A scene: it owns every object and component, runs the lifecycle and the frame loop.
///
/// Lifecycle:
///  1. Building a scene (loader or test fixture) creates objects and components and sets fields;
///     no hook runs until Awaken().
///  2. Awaken(): OnCreate for every component whose object is active in hierarchy, in scene
///     order (depth first, components in order); then OnEnable for those that are enabled.
///     After Awaken, activating an object, enabling a component, adding a component or cloning
///     runs the same two passes over what became live, inside that call.
///  3. OnStart runs once per component at the start of the first frame in which it is live.
///  4. Deactivating runs OnDisable at once on every live component below, children first.
///  5. Destroy is deferred to the end of the frame: OnDisable (if live), then OnDestroy (if
///     created), children first; then the objects are freed and references to them read null.
///  6. Objects created during a frame take part from the next frame's phases on.
///
/// One frame (Frame(dt)): pending OnStarts -> systems' EarlyFrame -> fixed steps (each:
/// OnPhysicsStep on all live components, then systems' FixedStep) -> OnFrame on all -> due
/// delayed calls -> routines -> systems' LateFrame -> deferred destroys.
///
/// An exception thrown by a hook is written to the error log with the component's class and
/// the hook, and the frame goes on.
class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an active object at the end of parent's children (or of the roots).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Copies source and everything below it under parent (nullptr: root), keeping the local
    /// pose. References inside the copied subtree are remapped to the copies; references to
    /// anything outside stay as they were.
    SceneObject& Clone(const SceneObject& source, SceneObject* parent);
    /// Schedules object (and its subtree) for destruction at the end of the frame.
    void Destroy(SceneObject& object);
    /// Counts the changes of any object's parent (an object placed, moved or taken out): while
    /// it stays the same, every object's parent is the one it had.
    std::uint64_t HierarchyVersion() const { return hierarchyVersion_; }
    /// Schedules one component for destruction at the end of the frame.
    void Destroy(Component& component);

    /// The first live-or-not component of class T whose object is active in hierarchy, in
    /// scene order; nullptr if none.
    ///
    /// Cost of Find, FindAll, FindAllIncludingInactive and FindWithTag: each call walks every
    /// object of the scene, not only the matches: it first lists them all (AllObjects, one
    /// allocation of the whole scene's size, even for Find) and then tries a dynamic_cast on
    /// every component. Look up once (OnCreate, OnStart) and keep a Ref rather than calling
    /// them every frame in a large scene.
    template <class T>
    T* Find() const;
    /// Every component of class T whose object is active in hierarchy, in scene order (walks and
    /// allocates as Find, plus the result).
    template <class T>
    std::vector<T*> FindAll() const;
    /// Every component of class T, active or not, in scene order (cost as FindAll).
    template <class T>
    std::vector<T*> FindAllIncludingInactive() const;
    /// Active objects with the tag, in scene order (walks every object, as Find).
    std::vector<SceneObject*> FindWithTag(std::string_view tag) const;
    /// An object by slash-separated path from a root ("Canvas/Panel/Button"); any activity.
    /// Compares names only along the path: cheap next to Find.
    SceneObject* FindObject(std::string_view path) const;
    /// Root objects in order.
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    /// Every object in scene order (depth first), in a new vector of the scene's size.
    std::vector<SceneObject*> AllObjects() const;

    /// Runs step 2 of the lifecycle. Called once after the scene is built.
    void Awaken();
    bool IsAwake() const { return awake_; }
    /// True while the scene's destructor runs its components' last hooks.
    bool IsTearingDown() const { return tearingDown_; }
    /// Runs one frame of realDelta seconds of real time (see the class comment).
    void Frame(double realDelta);
    /// Delivers application pause/resume and focus to every live component, in scene order.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }

    /// The services this scene talks to; set by the composition root or a test fixture.
    /// Throws MissingReference if none were set.
    Services& GetServices() const;
    void SetServices(Services* services) { services_ = services; }
    bool HasServices() const { return services_ != nullptr; }
    /// The component registry that loaded this scene (bindings call operations through it).
    const ComponentRegistry* Registry() const { return registry_; }
    void SetRegistry(const ComponentRegistry* registry) { registry_ = registry; }

    /// The system of type S, created on first use (given the scene when S is constructed from
    /// a Scene&).
    template <class S>
    S& System();
    /// The system of type S if it exists.
    template <class S>
    S* FindSystem() const;

    /// Calls fn(component) on every live component of object, each guarded like a hook.
    void ForEachLive(SceneObject& object, const char* hook,
                     const std::function<void(Component&)>& fn);
    /// Runs fn guarded: an exception is logged with the component's class and the hook name.
    static void Guard(const Component* component, const char* hook,
                      const std::function<void()>& fn);

    // Used by Component and SceneObject.
    void ScheduleCall(Component& owner, std::function<void()> fn, double seconds, double every);
    void StartRoutine(Component& owner, Routine routine);
    void OnActivityChanged(SceneObject& object, bool wasActive);
    void OnComponentEnabledChanged(Component& component);
    void OnComponentAdded(Component& component);
    /// Number of objects alive (for soak checks).
    std::size_t ObjectCount() const { return objects_.size(); }
    /// Number of pending delayed calls and routines (for soak checks).
    std::size_t PendingCallCount() const { return calls_.size(); }
    std::size_t RoutineCount() const { return routines_.size(); }

  private:
    struct DelayedCall {
        Component* owner;
        std::weak_ptr<char> life;
        std::function<void()> fn;
        double due;
        double every;  // < 0: once
        std::uint64_t seq;
    };
    struct RoutineEntry {
        Component* owner;
        std::weak_ptr<char> life;
        Routine routine;
    };

    friend class SceneObject;
    const std::vector<Component*>& Order();
    /// The components of Order() whose class has the hook (Component::StepHooks), in order.
    const std::vector<Component*>& HookOrder(Component::StepHook hook);
    void CollectOrder(SceneObject& object, std::vector<Component*>& out) const;
    void BringLive(std::vector<Component*>& components);
    void Attach(SceneObject& object, SceneObject* parent);
    void Detach(SceneObject& object);
    void RecomputeActive(SceneObject& object, bool parentActive);
    void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out) const;
    void CopySubtree(const SceneObject& src, SceneObject* parent,
                     std::map<const Object*, Object*>& map, std::vector<SceneObject*>& created);
    void RunDelayedCalls();
    void RunRoutines();
    bool ResumeRoutine(RoutineEntry& entry);
    void FlushDestroys();
    void DisableBelow(SceneObject& object);
    void StopRoutinesOf(const SceneObject& object);
    void FreeObject(SceneObject& object);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> order_;
    std::vector<Component*> stepOrder_;   // those of order_ with OnPhysicsStep
    std::vector<Component*> frameOrder_;  // those of order_ with OnFrame
    bool orderDirty_ = true;
    std::uint64_t hierarchyVersion_ = 0;
    bool startPending_ = false;  // a component went live since Frame last started components
    bool awake_ = false;
    bool tearingDown_ = false;
    Clock clock_;
    Services* services_ = nullptr;
    const ComponentRegistry* registry_ = nullptr;
    std::vector<DelayedCall> calls_;
    std::uint64_t callSeq_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<SceneObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    // Each system with its class's tag (detail::kClassTag): an address compare per entry
    // where comparing type_info would compare mangled names.
    std::vector<std::pair<const void*, std::unique_ptr<SceneSystem>>> systems_;
};

template <class T>
T* Scene::Find() const {
    for (SceneObject* o : AllObjects())
        if (o->ActiveInHierarchy() && !o->PendingDestroy())
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindAll() const {
    std::vector<T*> out;
    for (SceneObject* o : AllObjects())
        if (o->ActiveInHierarchy() && !o->PendingDestroy())
            for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
std::vector<T*> Scene::FindAllIncludingInactive() const {
    std::vector<T*> out;
    for (SceneObject* o : AllObjects())
        if (!o->PendingDestroy())
            for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class S>
S& Scene::System() {
    if (S* s = FindSystem<S>()) return *s;
    std::unique_ptr<S> sys;
    if constexpr (std::is_constructible_v<S, Scene&>)
        sys = std::make_unique<S>(*this);
    else
        sys = std::make_unique<S>();
    S& ref = *sys;
    systems_.emplace_back(&detail::kClassTag<S>, std::move(sys));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](auto& a, auto& b) { return a.second->Order() < b.second->Order(); });
    return ref;
}

template <class S>
S* Scene::FindSystem() const {
    for (auto& [type, sys] : systems_)
        if (type == &detail::kClassTag<S>) return static_cast<S*>(sys.get());
    return nullptr;
}

}  // namespace rb
