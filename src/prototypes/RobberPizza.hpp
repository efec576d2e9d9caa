#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Animator;
class Collider;
class Rigidbody;

/// The robber hit by a pizza, with a camera that cuts between two places.
class RobberPizza : public ComponentOf<RobberPizza> {
  public:
    static constexpr const char* kTypeName = "RobberPizza";

    /// The flying pizza.
    Ref<SceneObject> pizza;
    /// Where the pizza flies to.
    Ref<SceneObject> pizza2;
    /// The camera's second place.
    Ref<SceneObject> camPlace;
    /// The robber's ragdoll bodies.
    std::vector<Ref<Rigidbody>> rbs;
    /// The robber's walking animator.
    Ref<Animator> anim;
    /// The animator enabled when the camera first moves.
    Ref<Animator> robber;
    /// The pizza's flight factor.
    float counter = 0.0f;
    /// Seconds since start.
    float counter2 = 0.0f;
    /// Seconds waited before the camera moves.
    float camTimer = 0.0f;
    /// Seconds spent heading back; never reset.
    float counter3 = 0.0f;
    /// True while the robber walks.
    bool isWalk = true;
    /// True once `robber` was enabled.
    bool isAnim = false;
    /// True while the camera heads back to its first place.
    bool isCameraSwap = false;
    /// True once the camera was sent back.
    bool cameraBack = false;
    /// The main camera's position at start.
    Vec3 firstCamPlace;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Freezes the ragdoll and records `firstCamPlace`.
    void OnStart() override;
    /// Walks, flies the pizza and moves the camera.
    void OnFrame() override;
    /// A "Pizza" knocks the robber down.
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rb
