#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rb {

/// A particle effect (confetti, sparks, an explosion), simulated headless so its rules can be
/// tested: the scene's ParticleSimulator advances it in the late phase of every frame by the
/// frame's game time. Particles live in world space: they start at the object's position,
/// fly out in a cone around the object's up axis (+y) at `startSpeed`, fall with `gravity`
/// and disappear after `lifetime`. Random choices come from a generator seeded by `seed`, so
/// a run repeats exactly.
///
/// Emission runs in cycles of `duration` seconds: each cycle starts with `burstCount`
/// particles at once and emits `rate` per second during it; a looping system starts the next
/// cycle when one ends, another stops emitting. At most `maxParticles` are alive at once.
class ParticleSystem : public ComponentOf<ParticleSystem> {
  public:
    static constexpr const char* kTypeName = "ParticleSystem";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }
    /// Upper bound of maxParticles.
    static constexpr int kParticleLimit = 10000;

    struct Particle {
        /// World position and velocity (units, units per second).
        Vec3 position;
        Vec3 velocity;
        /// Seconds since emission.
        double age = 0;
    };

    /// Play whenever the component becomes live (shown).
    bool playOnEnable = false;
    /// Start a new cycle when one ends.
    bool looping = false;
    /// Length of one emission cycle in seconds.
    float duration = 1;
    /// Particles emitted at the start of each cycle.
    int burstCount = 30;
    /// Particles per second during a cycle.
    float rate = 0;
    /// Seconds a particle lives.
    float lifetime = 2;
    /// Initial speed in world units per second.
    float startSpeed = 5;
    /// Downward acceleration in world units per second squared (along world -y).
    float gravity = 0;
    /// Half-angle of the emission cone around the object's +y, degrees (0..180).
    float spreadAngle = 30;
    /// Most particles alive at once (0..kParticleLimit).
    int maxParticles = 500;
    /// Seed of the system's random generator.
    int seed = 1;
    /// Particle colour and size (world units) for the renderer.
    Color color{1, 1, 1, 1};
    float startSize = 0.1f;

    /// Scene fields: every public field above by its name.
    void VisitFields(FieldVisitor& v) override;
    void OnCreate() override;
    void OnEnable() override;
    /// Hiding the system stops it and removes its particles.
    void OnDisable() override;

    /// Starts a cycle (with its burst, emitted at once). Does nothing while already emitting
    /// or while the component is not live.
    void Play();
    /// Stops emitting; particles alive live out their lifetime.
    void Stop();
    /// Removes every particle.
    void Clear();
    /// Emits `count` particles at once from the world point `at` (in the system's cone, which a
    /// spread of 180 degrees makes a sphere), whether or not a cycle is running; nothing while
    /// the component is not live.
    void Burst(Vec3 at, int count);
    /// From Play until Stop, or until a non-looping cycle has ended and its last particle died.
    bool IsPlaying() const { return playing_; }
    /// True while a cycle is emitting.
    bool IsEmitting() const { return emitting_; }
    /// Particles alive.
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    /// Advances the system by `seconds` of game time (called by ParticleSimulator).
    void Simulate(double seconds);

  private:
    void Emit(int count);
    void EmitFrom(Vec3 origin, int count);
    float Random01();
    int Limit() const;
    bool playing_ = false;
    bool emitting_ = false;
    double cycleTime_ = 0;
    double carry_ = 0;
    std::uint64_t rng_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace rb
