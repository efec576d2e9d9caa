/*
 * Turns a scene file, a text in memory or a named prefab into objects in a Scene. Each entry point
 * makes its own SceneBuilder, lets it build the document and passes it to Finish, which reads the
 * fields before anything is materialised. Standard exceptions thrown on the way come back as a
 * result with one error.
 */
#include "platform/sceneio/SceneLoader.hpp"

#include <exception>

#include "platform/core/Scene.hpp"
#include "platform/sceneio/SceneBuilder.hpp"

namespace rb {
namespace {

/// Builds what the builder holds, checks it, and only when clean adds it to the scene.
LoadResult Finish(sceneio::SceneBuilder& builder, const ComponentRegistry& registry, Scene& scene,
                  SceneObject* parent) {
    builder.ReadFields();
    // The builder first receives the scene inside this branch, so a load with recorded errors
    // leaves both the objects and the scene's registry as they were.
    if (!builder.HasErrors()) {
        builder.Materialize(scene, parent);
        scene.SetRegistry(&registry);
    }
    return LoadResult{builder.TakeErrors()};
}

LoadResult Failure(const std::string& file, const std::exception& e) {
    return LoadResult{
        {LoadError{file, "", std::string("internal error while loading: ") + e.what()}}};
}

void BuildDocument(sceneio::SceneBuilder& builder, int file, FileKind kind) {
    // A negative index means there is no document to build. The caller still runs Finish, which
    // returns the errors the builder holds.
    if (file < 0) return;
    // Only Detect looks at the content. With kind Scene, even a document that looks like a prefab
    // goes to BuildScene.
    bool prefab =
        kind == FileKind::Prefab || (kind == FileKind::Detect && builder.LooksLikePrefab(file));
    if (prefab)
        builder.BuildPrefabDocument(file);
    else
        builder.BuildScene(file);
}

}  // namespace

SceneLoader::SceneLoader(const ComponentRegistry& registry, LoadOptions options)
    : registry_(registry), options_(std::move(options)) {}

LoadResult SceneLoader::LoadFile(const std::filesystem::path& file, Scene& scene,
                                 FileKind kind) const {
    try {
        sceneio::SceneBuilder builder(registry_, options_);
        BuildDocument(builder, builder.AddFile(file), kind);
        return Finish(builder, registry_, scene, nullptr);
    } catch (const std::exception& e) {
        return Failure(file.string(), e);
    }
}

LoadResult SceneLoader::LoadString(std::string_view text, Scene& scene, std::string_view fileName,
                                   FileKind kind) const {
    try {
        sceneio::SceneBuilder builder(registry_, options_);
        BuildDocument(builder, builder.AddText(std::string(fileName), text), kind);
        return Finish(builder, registry_, scene, nullptr);
    } catch (const std::exception& e) {
        return Failure(std::string(fileName), e);
    }
}

LoadResult SceneLoader::SpawnPrefab(std::string_view name, Scene& scene,
                                    SceneObject* parent) const {
    try {
        sceneio::SceneBuilder builder(registry_, options_);
        builder.BuildPrefabByName(name);
        return Finish(builder, registry_, scene, parent);
    } catch (const std::exception& e) {
        return Failure(std::string(name), e);
    }
}

}  // namespace rb
