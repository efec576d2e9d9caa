/*
 * Passes a component's enable changes, delayed calls and routines to its owner's scene.
 */
#include "platform/core/Component.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

// Leaves owner_ and the lifecycle flags at their defaults, so a clone starts unattached and not
// yet created.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already set, so the scene sees the new state; without an owner only the flag
    // changes.
    if (owner_) owner_->GetScene().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && !pendingDestroy_;
}

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}
Scene& Component::GetScene() const {
    return owner_->GetScene();
}

void Component::ScheduleCall(std::function<void()> fn, double seconds, double every) {
    owner_->GetScene().ScheduleCall(*this, std::move(fn), seconds, every);
}

void Component::StartRoutine(Routine routine) {
    owner_->GetScene().StartRoutine(*this, std::move(routine));
}

}  // namespace rb
