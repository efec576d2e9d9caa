/*
 * Runs particle effects on a scene's clock and compares the number of live particles with counts
 * worked out from burst, rate, lifetime and elapsed time. ParticleSystem is started by Play or by
 * being enabled, while FluidEmitter emits whenever its speed is positive.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.hpp"
#include "platform/render/FluidEmitter.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "support/Probe.hpp"

namespace rb {
using test::RunFor;

namespace {

// Awakens the scene but does not call Play, so a test can still change settings on the returned
// system before the burst.
ParticleSystem& Confetti(Scene& scene, int burst = 25, float lifetime = 0.5f) {
    ParticleSystem& p = scene.CreateObject("Confetti").AddComponent<ParticleSystem>();
    p.burstCount = burst;
    p.lifetime = lifetime;
    p.duration = 0.3f;
    p.gravity = 9.81f;
    scene.Awaken();
    return p;
}

}  // namespace

TEST(ParticleSystem, PlayEmitsTheBurstAndTheParticlesExpireAfterTheirLifetime) {
    Scene scene;
    ParticleSystem& p = Confetti(scene);
    EXPECT_FALSE(p.IsPlaying());
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.ParticleCount(), 25);
    // At 0.4 s the emission time of 0.3 s is over but the particles, living 0.5 s, are all there.
    // The next 0.2 s take them past their lifetime.
    RunFor(scene, 0.4);
    EXPECT_EQ(p.ParticleCount(), 25);
    EXPECT_LT(p.Particles()[0].velocity.y, 5.0f) << "falling";
    RunFor(scene, 0.2);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsPlaying()) << "a finished one-shot effect is no longer playing";
    p.Play();
    EXPECT_EQ(p.ParticleCount(), 25) << "plays again";
}

TEST(ParticleSystem, StopEndsEmissionAndLeavesTheParticlesToDie) {
    Scene scene;
    ParticleSystem& p = Confetti(scene, 10, 2.0f);
    p.looping = true;
    p.duration = 1;
    p.rate = 50;
    p.Play();
    RunFor(scene, 1.0);
    EXPECT_EQ(p.ParticleCount(), 10 + 50 + 10) << "burst, a second of rate, the next burst";
    p.Play();
    EXPECT_EQ(p.ParticleCount(), 70) << "Play while playing changes nothing";
    p.Stop();
    EXPECT_FALSE(p.IsPlaying());
    int before = p.ParticleCount();
    // The oldest particles are now 1.5 s old with a lifetime of 2 s. After two more seconds even
    // those born at 1.0 s are past it.
    RunFor(scene, 0.5);
    EXPECT_EQ(p.ParticleCount(), before) << "none emitted, none old enough to die";
    RunFor(scene, 2.0);
    EXPECT_EQ(p.ParticleCount(), 0);
}

TEST(ParticleSystem, CountIsBoundedAndTimeScaleZeroFreezesIt) {
    Scene scene;
    ParticleSystem& p = Confetti(scene, 100000, 1.0f);
    p.maxParticles = 100;
    p.Play();
    EXPECT_EQ(p.ParticleCount(), 100);
    p.maxParticles = 1 << 30;
    // Both calls are needed before playing again: Play does nothing while the system plays, and
    // Stop alone leaves the old particles alive.
    p.Stop();
    p.Clear();
    p.Play();
    EXPECT_EQ(p.ParticleCount(), ParticleSystem::kParticleLimit);
    scene.GetClock().SetTimeScale(0);
    // Three seconds would outlast the lifetime of 1 s if the clock were running.
    RunFor(scene, 3.0);
    EXPECT_EQ(p.ParticleCount(), ParticleSystem::kParticleLimit);
}

TEST(ParticleSystem, HidingStopsAndClearsAndAHiddenSystemDoesNotPlay) {
    Scene scene;
    ParticleSystem& p = Confetti(scene);
    p.Play();
    p.Owner().SetActive(false);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(p.ParticleCount(), 0);
    p.Play();
    EXPECT_FALSE(p.IsPlaying());
    p.playOnEnable = true;
    p.Owner().SetActive(true);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.ParticleCount(), 25);
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto simulate = [](int seed) {
        Scene scene;
        ParticleSystem& p = Confetti(scene, 20, 5.0f);
        p.seed = seed;
        p.spreadAngle = 60;
        scene.Awaken();
        p.OnCreate();  // reseed after changing the seed in code
        p.Play();
        RunFor(scene, 0.5);
        return p.Particles()[7].position;
    };
    EXPECT_EQ(simulate(3), simulate(3));
    EXPECT_NE(simulate(3), simulate(4));
}

TEST(FluidEmitter, EmitsInProportionToItsSpeed) {
    Scene scene;
    FluidEmitter& f = scene.CreateObject("Tap").AddComponent<FluidEmitter>();
    f.particlesPerUnit = 10;
    f.lifetime = 1.5f;
    RunFor(scene, 1.0);
    EXPECT_EQ(f.ParticleCount(), 0) << "speed 0 emits nothing";
    f.SetEmissionSpeed(3);
    RunFor(scene, 1.0);
    EXPECT_EQ(f.ParticleCount(), 30);
    RunFor(scene, 1.0);
    // Speed 3 times 10 particles per unit is 30 a second. Of the 60 emitted in two seconds, those
    // from the last 1.5 s are left, 1.5 * 30 = 45.
    EXPECT_EQ(f.ParticleCount(), 45) << "the first ones expired after 1.5 s";
    // A negative speed emits nothing, and 2 s is longer than the lifetime of 1.5 s, so the count
    // drains to zero.
    f.SetEmissionSpeed(-2);
    RunFor(scene, 2.0);
    EXPECT_EQ(f.ParticleCount(), 0);
}

}  // namespace rb
