/*
 * Counts the particles of a fluid stream as a list of ages, with no positions. Enabling registers
 * the emitter with the scene's ParticleSimulator, which then drives Simulate; disabling
 * unregisters it and drops both the ages and the carried fraction.
 */
#include "platform/render/FluidEmitter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/render/ParticleSimulator.hpp"

namespace rb {

void FluidEmitter::VisitFields(FieldVisitor& v) {
    v.Field("emissionSpeed", emissionSpeed);
    v.Field("particlesPerUnit", particlesPerUnit);
    v.Field("lifetime", lifetime);
    v.Field("maxParticles", maxParticles);
}

void FluidEmitter::OnEnable() {
    GetScene().System<ParticleSimulator>().Add(*this);
}

void FluidEmitter::OnDisable() {
    if (auto* sim = GetScene().FindSystem<ParticleSimulator>()) sim->Remove(*this);
    ages_.clear();
    carry_ = 0;
}

void FluidEmitter::Simulate(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    // Sums of frame times miss round values by rounding errors; counts and ages allow for it.
    constexpr double kTolerance = 1e-6;
    for (double& a : ages_) a += seconds;
    if (lifetime > 0) std::erase_if(ages_, [this](double a) { return a >= lifetime - kTolerance; });
    float speed = emissionSpeed > 0 && std::isfinite(emissionSpeed) ? emissionSpeed : 0.0f;
    float density =
        particlesPerUnit > 0 && std::isfinite(particlesPerUnit) ? particlesPerUnit : 0.0f;
    // At speed 2 and density 10, a 0.016 s step adds 0.32, so the fourth step reaches 1.28, emits
    // one and keeps 0.28.
    carry_ += static_cast<double>(speed) * density * seconds;
    double whole = std::floor(carry_ + kTolerance);
    carry_ -= whole;
    int room = Clamp(maxParticles, 0, kParticleLimit) - ParticleCount();
    // Particles beyond the room are dropped, not postponed, since carry_ has already given them
    // up.
    int n = static_cast<int>(std::min(whole, static_cast<double>(std::max(room, 0))));
    ages_.insert(ages_.end(), static_cast<std::size_t>(n), 0.0);
}

}  // namespace rb
