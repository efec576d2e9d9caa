#pragma once

#include <vector>

#include "platform/core/Component.hpp"

namespace rb {

/// Emits fluid particles from its object. Headless it only keeps count: each second it emits
/// `emissionSpeed` x `particlesPerUnit` particles (the faster the fluid leaves the emitter, the
/// more of it flows), each living `lifetime` seconds, at most `maxParticles` at once. The
/// scene's ParticleSimulator advances it in the late phase of every frame by the frame's game
/// time.
class FluidEmitter : public ComponentOf<FluidEmitter> {
  public:
    static constexpr const char* kTypeName = "FluidEmitter";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }
    static constexpr int kParticleLimit = 20000;

    /// Speed of the emitted fluid in world units per second; 0 (or less, or NaN) emits
    /// nothing.
    float emissionSpeed = 0;
    /// Particles per world unit of fluid leaving the emitter.
    float particlesPerUnit = 10;
    /// Seconds a particle lives; 0 or less: forever.
    float lifetime = 5;
    /// Most particles alive at once (0..kParticleLimit).
    int maxParticles = 2000;

    /// Scene fields: every public field above by its name.
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    /// Hiding the emitter removes its particles.
    void OnDisable() override;

    void SetEmissionSpeed(float speed) { emissionSpeed = speed; }
    /// Particles alive.
    int ParticleCount() const { return static_cast<int>(ages_.size()); }

    /// Advances the emitter by `seconds` of game time (called by ParticleSimulator).
    void Simulate(double seconds);

  private:
    std::vector<double> ages_;
    double carry_ = 0;
};

}  // namespace rb
