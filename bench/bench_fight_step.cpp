// The shipped game's fight step against bare Bullet stepping the same world, timed in one loop.
//   BM_FightStepOverBareBullet  the shipped scene and robot prefab, played by the scripted
//       player into a fight; then every iteration times one whole fixed-step game frame (all
//       components, animation, the physics layer, Bullet and the trigger report) and right
//       after it one bare stepSimulation of the very same Bullet world with the same settings.
//       Only steps while the fight is on count. Counters: fight_step_us and bare_bullet_us
//       (means per step), ratio (their quotient). The bare step is taken in as many parts as
//       the game's, of the same lengths (the scene's PhysicsStepping), each testing every pair,
//       triggers too. It moves the same world on by one more step, so the fight runs at twice
//       its pace; both timings see the same bodies. Work counters, means per counted step
//       after the bare step, which depend on the fight's course and not on the machine's load:
//       pairs (the broadphase's), manifolds, points (contact points in them) and points_apart
//       (those whose shapes do not touch yet, found early by the contact distance).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <string>

#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/time/Clock.hpp"

namespace {

using WallClock = std::chrono::steady_clock;

double Microseconds(WallClock::time_point a, WallClock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void BM_FightStepOverBareBullet(benchmark::State& state) {
    rb::RuntimeOptions options;
    options.memoryStore = true;
    options.seed = 1;
    options.useEnvironment = false;
    std::string error;
    std::unique_ptr<rb::GameRuntime> game = rb::GameRuntime::Create(options, &error);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    rb::Bot bot(*game, 1);
    rb::Scene& scene = game->GetScene();
    // Into the fight, and a second of it, so both robots are up and moving.
    int settle = 0;
    for (int i = 0; i < 20000 && settle < 50; ++i) {
        bot.Step();
        game->Frame(rb::Clock::kFixedStep);
        if (bot.Current() == rb::Bot::Phase::Fight) ++settle;
    }
    if (settle < 50) {
        state.SkipWithError("the scripted player never reached a fight");
        return;
    }
    rb::PhysicsWorld& world = scene.System<rb::PhysicsWorld>();
    btDiscreteDynamicsWorld& bare = world.BulletWorld();
    const int parts = world.Substeps();
    double gameUs = 0, bareUs = 0;
    double pairs = 0, manifolds = 0, points = 0, apart = 0;
    long counted = 0;
    for (auto _ : state) {
        bot.Step();  // the scripted player's input is not part of the game's step
        const auto t0 = WallClock::now();
        game->Frame(rb::Clock::kFixedStep);
        const auto t1 = WallClock::now();
        for (int i = 0; i < parts; ++i) {
            const auto part = static_cast<btScalar>(world.PartLength(i, rb::Clock::kFixedStep));
            bare.stepSimulation(part, 0, part);
        }
        const auto t2 = WallClock::now();
        if (bot.Current() != rb::Bot::Phase::Fight) continue;
        gameUs += Microseconds(t0, t1);
        bareUs += Microseconds(t1, t2);
        ++counted;
        btDispatcher& dispatcher = *bare.getDispatcher();
        pairs += bare.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
        manifolds += dispatcher.getNumManifolds();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
            points += manifold.getNumContacts();
            for (int p = 0; p < manifold.getNumContacts(); ++p)
                if (manifold.getContactPoint(p).getDistance() > 0) ++apart;
        }
    }
    if (counted == 0) {
        state.SkipWithError("the fight ended before any step was timed");
        return;
    }
    state.counters["fight_step_us"] = gameUs / static_cast<double>(counted);
    state.counters["bare_bullet_us"] = bareUs / static_cast<double>(counted);
    state.counters["ratio"] = gameUs / bareUs;
    state.counters["steps"] = static_cast<double>(counted);
    const auto perStep = [&](double total) { return total / static_cast<double>(counted); };
    state.counters["pairs"] = perStep(pairs);
    state.counters["manifolds"] = perStep(manifolds);
    state.counters["points"] = perStep(points);
    state.counters["points_apart"] = perStep(apart);
    state.counters["parts"] = parts;
}
BENCHMARK(BM_FightStepOverBareBullet)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
