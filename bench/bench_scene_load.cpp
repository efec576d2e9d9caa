// Scene loading: the shipped main scene, and generated scenes of about 2000 objects with
// components, references and prefab instances, so the figure means something as the game grows.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/platform/sceneio/SceneTestComponents.hpp"
#include "game/GameRegistry.hpp"
#include "platform/EngineRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace {

/// 200 roots of 10 objects each; every object has a Probe pointing at a sibling root and at the
/// previous root's Probe, and every root a Gadget with one of each value kind.
std::string LargeScene(int roots) {
    std::string s = "{\"objects\": [";
    for (int r = 0; r < roots; ++r) {
        std::string name = "Root" + std::to_string(r);
        std::string other = "Root" + std::to_string((r + 1) % roots);
        // Adding roots before the subtraction keeps the dividend from going negative: with 200
        // roots, r = 0 gives 199 % 200, so Root199, where -1 % 200 would stay -1.
        std::string prev = "Root" + std::to_string((r + roots - 1) % roots);
        s += r ? "," : "";
        s += "{\"name\": \"" + name + "\", \"position\": [1, 2, 3], \"components\": [";
        s += "{\"type\": \"Gadget\", \"fields\": {\"flag\": true, \"count\": 3, \"speed\": 1.5, "
             "\"label\": \"x\", \"offset\": [1, 2, 3], \"tint\": [0.5, 0.5, 0.5], "
             "\"turn\": [0, 90, 0], \"steps\": [1, 2, 3]}},";
        // The Gadget text ends in a comma, so this Probe has to follow it, and its last bracket
        // closes the components array. Root0 points at Root1/C4 and at Root199, both further on in
        // the text, so these references cannot be resolved in reading order alone.
        s += "{\"type\": \"Probe\", \"fields\": {\"target\": \"" + other +
             "/C4\", \"peer\": {\"path\": \"" + prev + "\", \"type\": \"Probe\"}, \"items\": [\"" +
             other + "\", \"" + name + "/C0\"]}}]";
        s += ", \"children\": [";
        // Nine children and their root make the 10 objects per root. The paths above need C0 and
        // C4 to exist, so the count must not drop below five.
        for (int c = 0; c < 9; ++c) {
            s += c ? "," : "";
            s += "{\"name\": \"C" + std::to_string(c) +
                 "\", \"tag\": \"Part\", \"components\": [{\"type\": \"Probe\", \"fields\": "
                 "{\"counter\": " +
                 std::to_string(c) + ", \"target\": \"" + other + "\"}}]}";
        }
        s += "]}";
    }
    return s + "]}";
}

rb::ComponentRegistry& TestRegistry() {
    // Built on the first call and then shared by both generated-scene benchmarks, which call this
    // before their timed loops.
    static rb::ComponentRegistry registry = [] {
        rb::ComponentRegistry r;
        rb::test::RegisterSceneTestComponents(r);
        return r;
    }();
    return registry;
}

void BM_LoadMainScene(benchmark::State& state) {
    rb::ComponentRegistry registry;
    rb::RegisterEngineComponents(registry);
    rb::RegisterGameComponents(registry);
    rb::SceneLoader loader(registry);
    std::size_t objects = 0;
    for (auto _ : state) {
        // A new scene for each iteration, so objects do not pile up from one load to the next; its
        // construction and destruction are part of the measured time.
        rb::Scene scene;
        rb::LoadResult r = loader.LoadFile(RAGBOTS_ASSET_DIR "/scenes/main.json", scene);
        if (!r) state.SkipWithError(r.ToString().c_str());
        // Summed over the iterations, because the items figure set after the loop is a total for
        // the whole run.
        objects += scene.ObjectCount();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(objects));
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeScene(benchmark::State& state) {
    // Generated once, outside the loop, so that building the text is not measured.
    const std::string text = LargeScene(200);
    rb::SceneLoader loader(TestRegistry());
    std::size_t objects = 0;
    for (auto _ : state) {
        rb::Scene scene;
        rb::LoadResult r = loader.LoadString(text, scene);
        if (!r) state.SkipWithError(r.ToString().c_str());
        objects += scene.ObjectCount();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(objects));
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
    // 200 roots times 10 objects, written by hand: change it along with the argument of LargeScene
    // or its number of children.
    state.counters["objects"] = 2000;
}
BENCHMARK(BM_LoadLargeScene)->Unit(benchmark::kMillisecond);

// Each instance expands to 11 objects (Robot, Body and nine parts), so one load of 200 instances
// makes 2200, against 2000 in the plain large scene.
void BM_LoadLargeSceneOfPrefabs(benchmark::State& state) {
    rb::test::TempDir assets;
    std::string part =
        "{\"name\": \"Part\", \"components\": [{\"type\": \"Probe\", \"fields\": "
        "{\"target\": \".\"}}]}";
    std::string parts;
    for (int i = 0; i < 9; ++i) parts += (i ? "," : "") + part;
    assets.Write(
        "prefabs/robot.json",
        "{\"root\": {\"name\": \"Robot\", \"components\": [{\"type\": \"Gadget\", "
        "\"fields\": {\"count\": 1}}], \"children\": [{\"name\": \"Body\", \"children\": [" +
            parts + "]}]}}");
    std::string text = "{\"objects\": [";
    // Every instance overrides the Gadget count of the prefab's root, 1 in the file and 2 here, so
    // the override path is measured too. The std::string around the literal is needed because two
    // C strings cannot be joined with +.
    for (int i = 0; i < 200; ++i)
        text += (i ? "," : "") + std::string("{\"prefab\": \"robot\", \"name\": \"R") +
                std::to_string(i) +
                "\", \"overrides\": [{\"path\": \".\", \"components\": [{\"type\": \"Gadget\", "
                "\"fields\": {\"count\": 2}}]}]}";
    text += "]}";
    rb::LoadOptions options;
    // The prefab name "robot" stands for prefabs/robot.json under this root, the file written
    // above.
    options.assetRoot = assets.Path();
    rb::SceneLoader loader(TestRegistry(), options);
    std::size_t objects = 0;
    for (auto _ : state) {
        rb::Scene scene;
        rb::LoadResult r = loader.LoadString(text, scene);
        if (!r) state.SkipWithError(r.ToString().c_str());
        objects += scene.ObjectCount();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(objects));
}
BENCHMARK(BM_LoadLargeSceneOfPrefabs)->Unit(benchmark::kMillisecond);

}  // namespace
