#pragma once

#include "platform/core/Scene.hpp"

namespace rb {

/// Delivers the scene's service callbacks once per frame, first in the frame's early phase
/// (before input and pointer dispatch), so everything a service reports reaches the components
/// on the game thread at a fixed point of the frame. Add it with `scene.System<ServicePump>()`.
class ServicePump : public SceneSystem {
  public:
    int Order() const override { return -100; }
    /// Runs `Services::Pump()` when the scene has services; otherwise does nothing.
    void EarlyFrame(Scene& scene) override;
};

}  // namespace rb
