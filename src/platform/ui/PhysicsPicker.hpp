#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rb {

class Scene;
class SceneObject;

/// Lets pointer events reach 3D objects. While this component is live, the scene's EventSystem
/// uses Pick as its world picker: a pointer that hits no UI element goes to the object whose
/// collider the main camera's ray through the pointer meets first (trigger colliders are not
/// seen), or to that object's nearest ancestor with a behaviour (see EventSystem). Place one on
/// the scene's camera; once no PhysicsPicker of the scene is live, the event system has no world
/// picker again.
class PhysicsPicker : public ComponentOf<PhysicsPicker> {
  public:
    static constexpr const char* kTypeName = "PhysicsPicker";

    /// Installs the world picker on the scene's EventSystem (creating the system if needed).
    void OnEnable() override;
    /// Removes the world picker, unless another PhysicsPicker of the scene is still live.
    void OnDisable() override;

    /// The object carrying the nearest solid collider under screen (pixels, origin top left),
    /// seen from Camera::Main up to its far clip distance; nullptr without a live camera or hit.
    static SceneObject* Pick(Scene& scene, Vec2 screen);
};

}  // namespace rb
