#pragma once

#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

class ParticleSystem;
class FluidEmitter;

/// Advances the scene's live particle systems and fluid emitters in the late phase of every
/// frame by the frame's game time (nothing moves at time scale 0). Effects register themselves
/// while they are live; get it with `scene.System<ParticleSimulator>()`.
class ParticleSimulator : public SceneSystem {
  public:
    void LateFrame(Scene& scene, double dt) override;

    /// Registers or unregisters an effect (done by the effects when they become live and when
    /// they stop being live); adding twice is harmless.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Add(FluidEmitter& emitter);
    void Remove(FluidEmitter& emitter);
    /// Effects registered (for checks).
    std::size_t Count() const { return systems_.size() + emitters_.size(); }

  private:
    std::vector<Ref<ParticleSystem>> systems_;
    std::vector<Ref<FluidEmitter>> emitters_;
};

}  // namespace rb
