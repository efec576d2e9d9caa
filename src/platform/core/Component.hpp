#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Scene;
class SceneObject;
class Transform;
class Collider;
class Routine;

/// A pointer event delivered to the components of the object under the pointer.
struct PointerEvent {
    /// Screen position in pixels, origin top left.
    Vec2 position;
    /// Movement since the previous pointer event of this press, in pixels.
    Vec2 delta;
    /// Where the press began.
    Vec2 pressPosition;
};

/// A behaviour attached to a scene object. Its hooks are called by the scene in the order the
/// engine documents (see Scene.hpp): created, enabled, starts, every frame, every physics step,
/// disabled, destroyed, trigger contacts, pointer events and application pause and focus.
/// A component on an object that is not active in hierarchy is disabled. Components are owned by
/// their object; hold other components through Ref<T>.
class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    /// The class name used in scene files.
    virtual const char* TypeName() const = 0;
    /// A copy of this component's fields, not attached to any object (cloning).
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    /// Lists the scene-set fields (see FieldVisitor). Default: none.
    virtual void VisitFields(FieldVisitor&) {}
    /// True for parts that only describe what is laid out or drawn (layout, images, texts,
    /// canvases, cameras, meshes, particles) and have no behaviour of their own: a pointer
    /// event on an object carrying only passive parts goes to its nearest ancestor with a
    /// behaviour (see ui/EventSystem). Default: false.
    virtual bool Passive() const { return false; }

    /// Once, when the object is first active in hierarchy (at load, or later on activation).
    virtual void OnCreate() {}
    /// Each time the component becomes enabled and its object active in hierarchy.
    virtual void OnEnable() {}
    /// Once, at the start of the first frame in which the component is enabled.
    virtual void OnStart() {}
    /// Every frame while enabled, after the physics steps of that frame.
    virtual void OnFrame() {}
    /// Every fixed step (0.02 s of game time) while enabled, before the physics world steps.
    virtual void OnPhysicsStep() {}
    /// Each time the component stops being enabled or its object stops being active.
    virtual void OnDisable() {}
    /// Once, when the component is destroyed (only if OnCreate ran).
    virtual void OnDestroy() {}
    /// A collider of this object (or of a body this object carries) began or ended touching a
    /// trigger, or this object's trigger began or ended touching other. Delivered after the
    /// physics step, sorted so runs repeat exactly.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerLeave(Collider& /*other*/) {}
    /// Pointer events on this object's UI element (see ui/EventSystem).
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    /// The application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// The application gained (true) or lost (false) focus.
    virtual void OnApplicationFocus(bool /*focused*/) {}

    /// Which of the per-step hooks (OnPhysicsStep, OnFrame) this component's class may
    /// override: the scene calls only those, since most components keep the empty defaults.
    /// Default: both (ComponentOf answers for its class).
    enum StepHook : unsigned { kPhysicsStepHook = 1, kFrameHook = 2 };
    virtual unsigned StepHooks() const { return kPhysicsStepHook | kFrameHook; }
    /// The tag (detail::kClassTag) of the class ComponentOf was given; nullptr without one.
    virtual const void* ClassTag() const { return nullptr; }

    /// The component's own enabled flag.
    bool Enabled() const { return enabled_; }
    /// Sets the enabled flag; runs OnCreate/OnEnable or OnDisable at once when that changes
    /// whether the component is live.
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in hierarchy.
    bool IsActiveAndEnabled() const;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    /// A component on the same object, or nullptr.
    template <class T>
    T* GetComponent() const;

    /// Runs method after `seconds` of game time. Never cancelled; runs while this component
    /// exists, whether enabled or not; dropped when it is destroyed.
    template <class C>
    void Invoke(void (C::*method)(), double seconds);
    /// Runs method after `seconds`, then every `every` seconds (same lifetime as Invoke).
    template <class C>
    void InvokeRepeating(void (C::*method)(), double seconds, double every);
    /// Starts a routine owned by this component; it runs at once up to its first wait. It stops
    /// when this component is destroyed or its object stops being active in hierarchy.
    void StartRoutine(Routine routine);

    // Engine bookkeeping, used by Scene.
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not since
    bool pendingDestroy_ = false;
    SceneObject* owner_ = nullptr;

  private:
    void ScheduleCall(std::function<void()> fn, double seconds, double every);
    bool enabled_ = true;
    friend class Scene;
};

namespace detail {
/// One address per class, the same in every file: a class told apart by comparing pointers
/// (comparing type_info compares mangled names, a strcmp per miss).
template <class T>
inline constexpr char kClassTag = 0;

// Whether `&D::OnPhysicsStep` / `&D::OnFrame` name something other than Component's own empty
// hook: an override in D or in a class between it and Component. When the name cannot be
// taken (not accessible, overloaded) the answer is yes, so the hook is still called.
template <class D>
constexpr bool DeclaresPhysicsStep() {
    if constexpr (requires { &D::OnPhysicsStep; })
        return !std::is_same_v<decltype(&D::OnPhysicsStep), void (Component::*)()>;
    else
        return true;
}
template <class D>
constexpr bool DeclaresFrame() {
    if constexpr (requires { &D::OnFrame; })
        return !std::is_same_v<decltype(&D::OnFrame), void (Component::*)()>;
    else
        return true;
}
}  // namespace detail

/// Base for concrete components: supplies TypeName and cloning from Derived::kTypeName and
/// Derived's copy constructor, and which per-step hooks Derived overrides.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    const char* TypeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    /// The class this ComponentOf stands for (see detail::ComponentAs).
    using ComponentClass = Derived;
    const void* ClassTag() const override { return &detail::kClassTag<Derived>; }
    unsigned StepHooks() const override {
        // A class derived from Derived without a ComponentOf of its own may add hooks unseen
        // here: it gets both.
        if (typeid(*this) != typeid(Derived)) return Component::StepHooks();
        return (detail::DeclaresPhysicsStep<Derived>() ? Component::kPhysicsStepHook : 0u) |
               (detail::DeclaresFrame<Derived>() ? Component::kFrameHook : 0u);
    }
};

namespace detail {
/// A final component class with a ComponentOf of its own: a component is one exactly when it
/// carries that class's tag, so a pointer compare answers what a dynamic_cast would.
template <class T>
concept TaggedFinalComponent = std::is_final_v<T> && requires {
    typename T::ComponentClass;
} && std::is_same_v<typename T::ComponentClass, T>;

/// `c` as a T, or nullptr: dynamic_cast, or the tag compare where that gives the same answer.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (TaggedFinalComponent<std::remove_const_t<T>>)
        return c->ClassTag() == &kClassTag<std::remove_const_t<T>> ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class C>
void Component::Invoke(void (C::*method)(), double seconds) {
    C* self = static_cast<C*>(this);
    ScheduleCall([self, method] { (self->*method)(); }, seconds, -1.0);
}

template <class C>
void Component::InvokeRepeating(void (C::*method)(), double seconds, double every) {
    C* self = static_cast<C*>(this);
    ScheduleCall([self, method] { (self->*method)(); }, seconds, every);
}

}  // namespace rb
