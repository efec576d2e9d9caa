/*
 * Changes an object's activity, parent and components, and looks up components and descendants by
 * name. Each change that takes effect ends with a call to the owning Scene, whose lifecycle passes
 * follow from it. Lookups by name return null when nothing matches.
 */
#include "platform/core/SceneObject.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the change, so the scene can compare old and new activity.
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    scene_->OnActivityChanged(*this, was);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == Parent()) return;
    if (parent && parent->GetTransform().IsBelow(transform_)) return;  // would make a cycle
    // The world pose must be read before Detach, while the old parent still defines it.
    Vec3 p = transform_.Position();
    Quat r = transform_.Rotation();
    bool was = activeInHierarchy_;
    scene_->Detach(*this);
    scene_->Attach(*this, parent);
    if (keepWorldPose) transform_.SetPositionAndRotation(p, r);
    scene_->OnActivityChanged(*this, was);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before the scene is told, since hooks run there may use the owner.
    c.owner_ = this;
    components_.push_back(std::move(component));
    scene_->OnComponentAdded(c);
    return c;
}

Component* SceneObject::GetComponentByName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->pendingDestroy_ && typeName == c->TypeName()) return c.get();
    return nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        // The first child with the name wins, without backtracking: for "A/B" with two children
        // "A", only the first is searched for "B".
        for (SceneObject* c : cur->transform_.Children())
            if (c->name_ == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path yields this object, and "A/" the same as "A".
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::Path() const {
    std::string p = name_;
    for (const SceneObject* o = Parent(); o; o = o->Parent()) p = o->name_ + "/" + p;
    return p;
}

}  // namespace rb
