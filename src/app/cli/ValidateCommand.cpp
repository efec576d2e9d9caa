#include <cstdio>
#include <filesystem>

#include "app/cli/Commands.hpp"
#include "game/GameRegistry.hpp"
#include "platform/EngineRegistry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace rb {
namespace {

/// The asset root a file belongs to: the folder holding the "scenes" or "prefabs" folder it sits
/// in, so a checkout's files find their own prefabs; otherwise the build's assets.
std::filesystem::path AssetRootFor(const std::string& file) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(file, ec);
    if (!ec)
        for (std::filesystem::path dir = path.parent_path(); dir.has_relative_path();
             dir = dir.parent_path())
            if (dir.filename() == "scenes" || dir.filename() == "prefabs") return dir.parent_path();
    return LoadOptions::DefaultAssetRoot();
}

}  // namespace

int RunValidate(const std::vector<std::string>& files) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    int bad = 0;
    for (const std::string& file : files) {
        LoadOptions options;
        options.assetRoot = AssetRootFor(file);
        SceneLoader loader(registry, options);
        Scene scene;
        LoadResult result = loader.LoadFile(file, scene, FileKind::Detect);
        if (result) {
            std::printf("%s: ok\n", file.c_str());
            continue;
        }
        ++bad;
        for (const LoadError& e : result.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    }
    std::fflush(stdout);
    return bad > 0 ? 1 : 0;
}

}  // namespace rb
