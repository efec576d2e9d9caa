#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"

namespace rb {

class Scene;

/// An object of the scene: a name, one tag string, an active flag, a transform and an ordered
/// list of components. Owned by its Scene; create objects through Scene::CreateObject or
/// Scene::Clone and hold them through Ref<SceneObject>.
class SceneObject : public Object {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// The tag; "Untagged" by default.
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Its own flag and every ancestor's.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates. Activating runs OnCreate (first time) and OnEnable on every
    /// component that becomes live below, inside this call; deactivating runs OnDisable at once
    /// on every live component below, children first.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }
    /// The parent object, or nullptr at the root.
    SceneObject* Parent() const {
        return transform_.Parent() ? &transform_.Parent()->Owner() : nullptr;
    }
    /// Moves this object under parent (nullptr: to the root), at the end of its children.
    /// keepWorldPose keeps the world position and rotation; otherwise the local pose is kept.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);

    /// Adds a component. If the scene is running and this object is active in hierarchy, the
    /// component gets OnCreate and OnEnable at once.
    Component& AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    /// The first component of class T (or derived), or nullptr. A dynamic_cast per component
    /// of this object (a pointer compare for a final T, see detail::ComponentAs), no
    /// allocation.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->pendingDestroy_) return t;
        return nullptr;
    }
    /// Every component of class T (or derived), in a new vector.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->pendingDestroy_)
                out.push_back(t);
        return out;
    }
    /// The first component of class T that is enabled on an object active in the hierarchy, or
    /// nullptr (what is drawn and what runs).
    template <class T>
    T* GetLiveComponent() const {
        // Walks the list in place: renderers call this for every object every frame.
        for (auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get());
                t && !c->pendingDestroy_ && t->IsActiveAndEnabled())
                return t;
        return nullptr;
    }
    /// First T on this object or below, depth first; inactive objects only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and below, depth first. Builds a vector per object of the
    /// subtree and copies each into its parent's: keep the result rather than asking every
    /// frame.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// The first component whose TypeName() is typeName, or nullptr.
    Component* GetComponentByName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Finds a descendant by a slash-separated path of names relative to this object.
    SceneObject* FindChild(std::string_view path) const;
    /// Path from the root, names joined by '/' (built anew, one string, on each call).
    std::string Path() const;
    /// True once Destroy was called on it or an ancestor (it is removed at the end of the frame).
    bool PendingDestroy() const { return pendingDestroy_; }

  private:
    friend class Scene;
    friend class Component;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* c : transform_.Children())
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (SceneObject* c : transform_.Children())
        for (T* t : c->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

namespace detail {
template <class T>
RefType RefTypeOf() {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return {"SceneObject", true,
                [](const Object* o) { return dynamic_cast<const SceneObject*>(o) != nullptr; }};
    } else {
        return {T::kTypeName, false,
                [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; }};
    }
}
}  // namespace detail

/// Activates or deactivates the referenced object; does nothing once it is gone or never set.
inline void SetActiveIfLive(const Ref<SceneObject>& ref, bool active) {
    if (SceneObject* object = ref.Get()) object->SetActive(active);
}

}  // namespace rb
