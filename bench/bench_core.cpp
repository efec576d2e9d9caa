// Frame dispatch and delayed calls of the engine core.
#include <benchmark/benchmark.h>

#include "platform/core/Scene.hpp"

namespace {

struct Busy : rb::ComponentOf<Busy> {
    static constexpr const char* kTypeName = "Busy";
    int frames = 0, steps = 0;
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++steps; }
    void Ping() { ++frames; }
};

// One frame of 0.02 s (one fixed step) over N live components on N/10 objects in a hierarchy.
void BM_FrameDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    rb::Scene scene;
    rb::SceneObject* parent = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0)
            parent = &scene.CreateObject("o" + std::to_string(i), i % 100 ? parent : nullptr);
        parent->AddComponent<Busy>();
    }
    scene.Awaken();
    scene.Frame(0.02);
    for (auto _ : state) scene.Frame(0.02);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameDispatch)->Arg(10)->Arg(100)->Arg(1000);

// Scheduling one delayed call and firing it in the next frame.
void BM_DelayedCallScheduleAndFire(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    rb::Scene scene;
    Busy& b = scene.CreateObject("o").AddComponent<Busy>();
    scene.Awaken();
    scene.Frame(0.02);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) b.Invoke(&Busy::Ping, 0.01);
        scene.Frame(0.02);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DelayedCallScheduleAndFire)->Arg(1)->Arg(16)->Arg(128);

}  // namespace
