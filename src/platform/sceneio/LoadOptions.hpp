#pragma once

#include <cstddef>
#include <filesystem>

namespace rb {

/// Where a scene loader finds prefabs and how far it lets a file go. The limits keep a damaged
/// or hostile file from exhausting memory or the stack; going past one is a load error.
struct LoadOptions {
    /// The asset root: a prefab named "robot" is read from ASSET_ROOT/prefabs/robot.json. Prefab
    /// names can never leave this directory.
    std::filesystem::path assetRoot = DefaultAssetRoot();
    /// Largest file read, in bytes.
    std::size_t maxFileBytes = std::size_t{16} << 20;
    /// Deepest nesting of JSON arrays and objects in one file.
    int maxJsonDepth = 200;
    /// Deepest chain of prefabs inside prefabs.
    int maxPrefabDepth = 16;
    /// Deepest object hierarchy, counting every prefab level.
    int maxObjectDepth = 256;
    /// Most objects one load may create (prefabs multiply quickly).
    std::size_t maxObjects = 100000;
    /// Most components one load may create (the shipped scene has under a thousand).
    std::size_t maxComponents = 20000;
    /// Most components on one object (a real object has a handful).
    std::size_t maxComponentsPerObject = 64;
    /// Most rigidbodies and colliders one load may create: each pair of overlapping ones costs
    /// physics memory, so a few thousand at one spot take gigabytes (the shipped scene has
    /// about a hundred).
    std::size_t maxPhysicsComponents = 1000;

    /// The shipped assets directory the build was configured with ("assets" if none).
    static std::filesystem::path DefaultAssetRoot();
};

}  // namespace rb
