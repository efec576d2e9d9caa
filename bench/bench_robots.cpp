// Two robots from the shipped prefab standing face to face and punching each other: one tick
// of our whole layer (the animators, the joint targets set by PhyshicsPart, transform sync both
// ways, the physics step and the trigger events), and the physics step alone for comparison.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "../tests/fight/RobotTestRig.hpp"
#include "platform/physics/Collider.hpp"

namespace {

using namespace rb;

class HitCounter : public ComponentOf<HitCounter> {
  public:
    static constexpr const char* kTypeName = "HitCounter";
    const SceneObject* opponent = nullptr;
    long* hits = nullptr;
    void OnTriggerEnter(Collider& other) override {
        if (!other.IsTrigger() && other.Owner().GetTransform().IsBelow(opponent->GetTransform()))
            ++*hits;
    }
};

/// Two robots 1 m apart along z, fighting in styles one and two, settled for two seconds.
struct Fight {
    test::RobotTestRig rig;
    test::RobotHandle& player = rig.Spawn("Player", {0, 0, 0});
    test::RobotHandle& enemy = rig.Spawn("Enemy", {0, 0, 1.0f}, 180);
    long hits = 0;

    Fight() {
        for (auto [self, other] : {std::pair{&player, &enemy}, std::pair{&enemy, &player}})
            for (SceneObject* sensor : self->sensors) {
                auto& counter = sensor->AddComponent<HitCounter>();
                counter.opponent = other->root;
                counter.hits = &hits;
            }
        rig.Start();
        player.Only({"isFight", "isStyleOne"});
        enemy.Only({"isFight", "isStyleTwo"});
        for (int i = 0; i < 100; ++i) rig.Frame();
        hits = 0;
    }

    float MeanTrackingErrorDeg() const {
        return 0.5f * (player.MeanTrackingErrorDeg() + enemy.MeanTrackingErrorDeg());
    }
    float WorstTiltDeg() const { return std::max(player.PelvisTiltDeg(), enemy.PelvisTiltDeg()); }
};

void BM_TwoRobotsPunchingWholeTick(benchmark::State& state) {
    Fight fight;
    double ticks = 0, error = 0, tilt = 0;
    for (auto _ : state) {
        fight.rig.Frame();  // one frame of 0.02 s: exactly one physics step
        state.PauseTiming();
        error += fight.MeanTrackingErrorDeg();
        tilt = std::max<double>(tilt, fight.WorstTiltDeg());
        ticks += 1;
        state.ResumeTiming();
    }
    state.counters["bodies"] = static_cast<double>(fight.rig.World().BodyCount());
    state.counters["colliders"] = static_cast<double>(fight.rig.World().ColliderCount());
    state.counters["hits/s"] =
        static_cast<double>(fight.hits) / (ticks * test::RobotTestRig::kFrame);
    state.counters["trackErrMeanDeg"] = error / ticks;
    state.counters["tiltMaxDeg"] = tilt;
}
BENCHMARK(BM_TwoRobotsPunchingWholeTick)->Unit(benchmark::kMicrosecond);

void BM_TwoRobotsPhysicsStepOnly(benchmark::State& state) {
    Fight fight;
    PhysicsWorld& world = fight.rig.World();
    for (auto _ : state) world.FixedStep(fight.rig.scene, test::RobotTestRig::kFrame);
}
BENCHMARK(BM_TwoRobotsPhysicsStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
