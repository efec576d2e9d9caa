// Feeds arbitrary bytes to the scene loader as a scene or prefab file. Any crash, sanitizer report
// or hang is a bug: the loader must turn every input into either a scene or a list of errors.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/sceneio/SceneLoader.hpp"
#include "platform/sceneio/SceneTestComponents.hpp"

namespace {

struct Fixture {
    rb::ComponentRegistry registry;
    rb::test::TempDir assets;
    std::unique_ptr<rb::SceneLoader> loader;

    Fixture() {
        rb::test::RegisterSceneTestComponents(registry);
        assets.Write("prefabs/bot.json", R"({"root": {"name": "Bot", "components": [
            {"type": "Probe", "fields": {"target": "Body/Arm", "peer": {"path": ".", "type": "Probe"}}}],
            "children": [{"name": "Body", "children": [{"prefab": "parts/arm"}]}]}})");
        assets.Write("prefabs/parts/arm.json", R"({"root": {"name": "Arm", "components": [
            {"type": "Gadget", "fields": {"count": 2, "onClick": {"target": ".", "operation": "SetActive", "argument": false}}}]}})");
        assets.Write("prefabs/loop.json",
                     R"({"root": {"name": "L", "children": [{"prefab": "loop"}]}})");
        assets.Write("prefabs/wide.json", R"({"root": {"name": "W", "children": [
            {"prefab": "bot"}, {"prefab": "bot"}, {"prefab": "bot"}, {"prefab": "bot"}]}})");
        rb::LoadOptions options;
        options.assetRoot = assets.Path();
        options.maxObjects = 20000;
        loader = std::make_unique<rb::SceneLoader>(registry, options);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rb::Scene scene;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rb::LoadResult result =
        Shared().loader->LoadString(text, scene, "fuzz.json", rb::FileKind::Detect);
    if (result.Ok()) {
        scene.Awaken();
        scene.Frame(0.02);
    } else {
        for (const rb::LoadError& e : result.errors) (void)e.ToString();
    }
    return 0;
}
