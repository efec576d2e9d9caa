/*
 * Runs a particle effect on the CPU: Play opens an emission cycle with a burst, and Simulate,
 * driven by ParticleSimulator, ages and moves the particles and then emits by rate. Every new
 * particle passes through EmitFrom, which enforces the limit and draws directions from the seeded
 * generator. Emission and playing are separate states, because an effect plays on until its last
 * particle is gone.
 */
#include "platform/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/render/ParticleSimulator.hpp"

namespace rb {
namespace {
// Sums of frame times miss round values by rounding errors; counts and cycle ends allow for it.
constexpr double kTolerance = 1e-6;
}  // namespace

void ParticleSystem::VisitFields(FieldVisitor& v) {
    v.Field("playOnEnable", playOnEnable);
    v.Field("looping", looping);
    v.Field("duration", duration);
    v.Field("burstCount", burstCount);
    v.Field("rate", rate);
    v.Field("lifetime", lifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("gravity", gravity);
    v.Field("spreadAngle", spreadAngle);
    v.Field("maxParticles", maxParticles);
    v.Field("seed", seed);
    v.Field("color", color);
    v.Field("startSize", startSize);
}

void ParticleSystem::OnCreate() {
    // Seeded once at creation, so enabling again continues the random sequence. The 32-bit step
    // keeps a negative seed from sign-extending: -1 becomes 4294967295.
    rng_ = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed));
}

void ParticleSystem::OnEnable() {
    GetScene().System<ParticleSimulator>().Add(*this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    if (auto* sim = GetScene().FindSystem<ParticleSimulator>()) sim->Remove(*this);
    Stop();
    Clear();
}

int ParticleSystem::Limit() const {
    return Clamp(maxParticles, 0, kParticleLimit);
}

void ParticleSystem::Play() {
    // A call during emission changes nothing, but one made while only leftover particles remain
    // starts a new cycle.
    if (emitting_ || !IsActiveAndEnabled()) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    carry_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    // Living particles stay and keep ageing in Simulate; only Clear removes them at once.
    playing_ = emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

float ParticleSystem::Random01() {
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Burst(Vec3 at, int count) {
    if (!IsActiveAndEnabled()) return;
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return;
    EmitFrom(at, count);
}

void ParticleSystem::Emit(int count) {
    EmitFrom(GetTransform().Position(), count);
}

void ParticleSystem::EmitFrom(Vec3 origin, int count) {
    int room = Limit() - ParticleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    Quat rot = GetTransform().Rotation();
    float spread = std::isfinite(spreadAngle) ? Clamp(spreadAngle, 0.0f, 180.0f) : 0.0f;
    float cosMax = std::cos(spread * kDegToRad);
    float speed = std::isfinite(startSpeed) ? startSpeed : 0.0f;
    for (int i = 0; i < count; ++i) {
        // Drawing the cosine evenly spreads directions evenly over the cone's cap around local y,
        // where an even angle would crowd the axis. A spread of 180 gives cosMax -1, the full
        // sphere.
        float c = 1 - Random01() * (1 - cosMax);
        float s = std::sqrt(std::max(0.0f, 1 - c * c));
        float phi = Random01() * 2 * 3.14159265f;
        Vec3 dir = rot * Vec3{s * std::cos(phi), c, s * std::sin(phi)};
        particles_.push_back({origin, dir * speed, 0});
    }
}

void ParticleSystem::Simulate(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    const float dt = static_cast<float>(seconds);
    double life = std::isfinite(lifetime) ? lifetime : 0.0;
    float g = std::isfinite(gravity) ? gravity : 0.0f;
    for (Particle& p : particles_) p.age += seconds;
    // Expiry comes before movement and emission, so particles born in this step start at age 0 and
    // stay unmoved until the next.
    std::erase_if(particles_, [life](const Particle& p) { return p.age >= life - kTolerance; });
    for (Particle& p : particles_) {
        p.velocity.y -= g * dt;
        p.position += p.velocity * dt;
    }
    if (emitting_) {
        double cycle = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0;
        double perSecond = std::isfinite(rate) ? std::max(rate, 0.0f) : 0.0;
        double remaining = seconds;
        // Bounded: a tiny looping duration must not spin; extra cycles in one frame are dropped.
        for (int guard = 0; guard < 64 && emitting_; ++guard) {
            // Splits the frame at cycle ends. With duration 1, rate 10, cycleTime_ 0.9 and a 0.25
            // s frame, the first pass takes 0.1 s and emits one; a looping effect then bursts and
            // spends 0.15 s in the new cycle, emitting one and carrying 0.5.
            double step = std::min(remaining, cycle - cycleTime_);
            carry_ += perSecond * step;
            double whole = std::floor(carry_ + kTolerance);
            carry_ -= whole;
            // Capped as a double first, because a huge rate could exceed what an int holds.
            Emit(static_cast<int>(std::min(whole, double(kParticleLimit))));
            cycleTime_ += step;
            remaining -= step;
            // Frame times summed up fall a hair short of the cycle's end.
            if (cycleTime_ >= cycle - kTolerance) {
                if (looping && cycle > 0) {
                    cycleTime_ = 0;
                    Emit(burstCount);
                } else {
                    // A zero duration ends here on the first step even when looping, leaving just
                    // Play's burst.
                    emitting_ = false;
                }
            }
            if (remaining <= 0) break;
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace rb
