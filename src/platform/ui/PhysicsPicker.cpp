/*
 * Connects pointer events to physics: enabling installs the static Pick as the scene's world
 * picker, and the last live component to be disabled clears it again.
 */
#include "platform/ui/PhysicsPicker.hpp"

#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/EventSystem.hpp"

namespace rb {

void PhysicsPicker::OnEnable() {
    GetScene().System<EventSystem>().SetWorldPicker(&Pick);
}

void PhysicsPicker::OnDisable() {
    for (PhysicsPicker* other : GetScene().FindAll<PhysicsPicker>())
        if (other != this && other->IsActiveAndEnabled()) return;  // it keeps picking
    if (EventSystem* events = GetScene().FindSystem<EventSystem>()) events->SetWorldPicker({});
}

SceneObject* PhysicsPicker::Pick(Scene& scene, Vec2 screen) {
    Camera* camera = Camera::Main(scene);
    if (!camera) return nullptr;
    Camera::Ray ray = camera->ScreenPointToRay(screen);
    // A far clip that is infinite, NaN, zero or negative gives no usable ray length, so 1000 units
    // take its place.
    float reach = std::isfinite(camera->farClip) && camera->farClip > 0 ? camera->farClip : 1000;
    auto hit = scene.System<PhysicsWorld>().Raycast(ray.origin, ray.direction, reach, false);
    return hit ? hit->object : nullptr;
}

}  // namespace rb
