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

void FluidEmitter::Simulate(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (float& a : ages_) a += dt;
    if (lifetime > 0) std::erase_if(ages_, [this](float a) { return a >= lifetime; });
    float speed = emissionSpeed > 0 && std::isfinite(emissionSpeed) ? emissionSpeed : 0.0f;
    float density =
        particlesPerUnit > 0 && std::isfinite(particlesPerUnit) ? particlesPerUnit : 0.0f;
    carry_ += speed * density * dt;
    float whole = std::floor(carry_);
    carry_ -= whole;
    int room = Clamp(maxParticles, 0, kParticleLimit) - ParticleCount();
    int n = static_cast<int>(std::min(whole, static_cast<float>(std::max(room, 0))));
    ages_.insert(ages_.end(), static_cast<std::size_t>(n), 0.0f);
}

}  // namespace rb
