#pragma once

#include <filesystem>
#include <string_view>

#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/LoadOptions.hpp"
#include "platform/sceneio/LoadResult.hpp"

namespace rb {

class Scene;
class SceneObject;

/// What a file holds: a scene ({"objects": [...]}) or a prefab ({"root": OBJECT}).
enum class FileKind {
    Scene,
    Prefab,
    /// Decided by the top-level key: "root" without "objects" is a prefab, anything else a scene.
    Detect,
};

/// Reads scene and prefab files (format: docs/scene-format.md) into a Scene.
///
/// A load checks the whole file first: structure, classes, fields and their rules, references
/// (resolved once every object exists, so forward references work), click bindings and prefabs.
/// Every problem found is returned; when there is any, nothing is added to the scene. On success
/// the file's objects are appended to the scene's roots (or under a parent) with their
/// components and fields set, and the scene's registry is set to this loader's. No lifecycle hook
/// runs: the caller calls Scene::Awaken() (if the scene is already awake, the new components come
/// live at the end of the load, as after a clone).
///
/// Paths in a file resolve among the objects of that load only. The loader keeps references to
/// the registry; both must outlive any load call. Loads do not modify the loader, so one loader
/// may serve many scenes.
class SceneLoader {
  public:
    /// registry must outlive the loader.
    explicit SceneLoader(const ComponentRegistry& registry, LoadOptions options = {});

    /// Loads a file by filesystem path. Errors name the file as given here.
    LoadResult LoadFile(const std::filesystem::path& file, Scene& scene,
                        FileKind kind = FileKind::Scene) const;
    /// Loads text held in memory; errors name it fileName.
    LoadResult LoadString(std::string_view text, Scene& scene,
                          std::string_view fileName = "<string>",
                          FileKind kind = FileKind::Scene) const;
    /// Builds an instance of the prefab named name (ASSET_ROOT/prefabs/NAME.json) under parent
    /// (nullptr: as a new root object).
    LoadResult SpawnPrefab(std::string_view name, Scene& scene,
                           SceneObject* parent = nullptr) const;

    /// The asset root and limits this loader applies.
    const LoadOptions& Options() const { return options_; }

  private:
    const ComponentRegistry& registry_;
    LoadOptions options_;
};

}  // namespace rb
