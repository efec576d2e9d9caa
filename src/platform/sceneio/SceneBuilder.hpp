#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/LoadError.hpp"
#include "platform/sceneio/LoadOptions.hpp"

namespace rb {
class Scene;
class SceneObject;
}  // namespace rb

namespace rb::sceneio {

struct BlueprintNode;

/// Where a reference found in a file points, once resolved: an object, a component, or nothing
/// (both null: the file said null).
struct RefTarget {
    BlueprintNode* object = nullptr;
    Component* component = nullptr;
};

/// One field value as the file gives it, after prefab overrides replaced what they replace.
struct FieldSource {
    /// The field's name as the file writes it.
    std::string name;
    /// The value, inside a document the builder keeps alive.
    const nlohmann::json* value = nullptr;
    /// Where the value is written: file index and JSON pointer.
    int file = 0;
    std::string pointer;
    /// Paths in this value resolve from here (a prefab instance's root, or the scene).
    BlueprintNode* context = nullptr;
};

/// A component to be made: its class, its instance (fields read into it before it joins the
/// scene) and the references resolved for it, keyed by field path ("items/2", "onClick/target").
struct BlueprintComponent {
    /// The class name from the file.
    std::string type;
    /// Where the component is declared: file index and JSON pointer.
    int file = 0;
    std::string pointer;
    /// The component's enabled flag as the file (or an override) sets it.
    bool enabled = true;
    /// By field name (a file's keys come sorted, so errors come in name order).
    std::map<std::string, FieldSource, std::less<>> fields;
    /// The new component (null for an unknown class); moved into its object when materialised.
    std::unique_ptr<Component> instance;
    /// References resolved by FieldReader, by field path.
    std::map<std::string, RefTarget> refs;
};

/// An object to be made. The tree of these is the whole load, checked before anything touches
/// the scene.
struct BlueprintNode {
    /// Name, tag, active flag and local pose, as the object will get them.
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    /// Components in file order (a prefab's, then those added by overrides).
    std::vector<std::unique_ptr<BlueprintComponent>> components;
    /// Children in order; the node owns them.
    std::vector<std::unique_ptr<BlueprintNode>> children;
    /// The parent node (the invisible top node for a load's top-level objects).
    BlueprintNode* parent = nullptr;
    /// The invisible parent of a load's top-level objects; paths from it start at those objects.
    bool top = false;
    /// Stands in for a prefab instance that failed, so paths into it add no further errors.
    bool placeholder = false;
    /// Set once the object went past LoadOptions::maxComponentsPerObject (reported once).
    bool tooManyComponents = false;
    /// Where the object is written: file index and JSON pointer.
    int file = 0;
    std::string pointer;
    /// The object made from this node (set while materialising).
    SceneObject* built = nullptr;
    /// Children by name, built on demand for objects with many children so resolving paths
    /// stays linear in the file's size; covers children[0, indexed).
    std::unordered_map<std::string_view, std::pair<BlueprintNode*, int>> childIndex;
    std::size_t indexed = 0;
};

/// Builds a checked blueprint of a scene or prefab file, with every prefab expanded, then
/// materialises it into a scene. Used by SceneLoader; one builder serves one load.
class SceneBuilder {
  public:
    /// registry and options must outlive the builder.
    SceneBuilder(const ComponentRegistry& registry, const LoadOptions& options);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    /// Parses text named name; returns its file index, or -1 after reporting why it failed.
    int AddText(std::string name, std::string_view text);
    /// Reads and parses a file; returns its file index, or -1 after reporting why it failed.
    int AddFile(const std::filesystem::path& path);
    /// True when the document of file looks like a prefab ("root" and no "objects").
    bool LooksLikePrefab(int file) const;

    /// Builds the objects of a scene document.
    void BuildScene(int file);
    /// Builds one instance of a prefab document given directly (not by name).
    void BuildPrefabDocument(int file);
    /// Builds one instance of the prefab named name under the asset root.
    void BuildPrefabByName(std::string_view name);
    /// Reads every component's fields, resolving references; run after the Build calls.
    void ReadFields();

    /// True once any problem was recorded.
    bool HasErrors() const { return !errors_.empty(); }
    /// The problems found so far, in the order found; leaves the builder without them.
    std::vector<LoadError> TakeErrors() { return std::move(errors_); }
    /// Creates the objects and components in scene under parent. Only after a clean build.
    void Materialize(Scene& scene, SceneObject* parent);

    // Used by FieldReader.
    /// Resolves a path from context, reporting a missing or ambiguous path at (file, pointer).
    /// Returns nullptr on failure (and, silently, for paths into a failed prefab instance).
    BlueprintNode* Resolve(BlueprintNode* context, std::string_view path, int file,
                           const std::string& pointer);
    /// Records an error; an identical error (a prefab used twice) is kept once.
    void Error(int file, std::string pointer, std::string message);
    /// The registry the load checks classes and operations against.
    const ComponentRegistry& Registry() const { return registry_; }
    /// The object's path for messages ("Robot/Pelvis").
    static std::string PathOf(const BlueprintNode& node);

  private:
    struct SourceFile {
        std::string name;
        std::unique_ptr<nlohmann::json> doc;
        /// Canonical path, for spotting prefab cycles; empty for text given in memory.
        std::string key;
        /// The prefab's name as instances give it (for messages about cycles).
        std::string prefab;
    };
    struct PrefabEntry {
        int index = -1;
        /// Why the file could not be read, reported again at every instance of it.
        std::string problem;
    };
    struct PrefabFrame {
        std::string key;
        std::string name;
    };

    /// The first child named name and how many children have that name.
    static std::pair<BlueprintNode*, int> FindChild(BlueprintNode& node, std::string_view name);
    int Parse(std::string name, std::string_view text);
    int LoadPrefabFile(std::string_view prefab, int file, const std::string& pointer);
    BlueprintNode* NewNode(BlueprintNode* parent, int file, const std::string& pointer);
    void BuildObject(const nlohmann::json& j, int file, const std::string& pointer,
                     BlueprintNode* parent, BlueprintNode* context, int depth);
    void BuildInstance(const nlohmann::json& j, int file, const std::string& pointer,
                       BlueprintNode* parent, BlueprintNode* context, int depth);
    BlueprintNode* BuildPrefabRoot(int prefabFile, BlueprintNode* parent, int depth, int file,
                                   const std::string& pointer);
    void ReadObjectProperties(const nlohmann::json& j, int file, const std::string& pointer,
                              BlueprintNode& node);
    void BuildComponent(const nlohmann::json& j, int file, const std::string& pointer,
                        BlueprintNode& node, BlueprintNode* context);
    void ApplyOverride(const nlohmann::json& j, int file, const std::string& pointer,
                       BlueprintNode& root, BlueprintNode* context);
    void MergeFields(const nlohmann::json& fields, int file, const std::string& pointer,
                     BlueprintComponent& component, BlueprintNode* context);
    bool CheckKeys(const nlohmann::json& j, int file, const std::string& pointer,
                   std::initializer_list<const char*> allowed);
    bool ValidName(const nlohmann::json& j, int file, const std::string& pointer, std::string& out);
    void ReadNode(BlueprintNode& node);
    void CreateObjects(Scene& scene, BlueprintNode& node, SceneObject* parent);
    void BindAndAttach(BlueprintNode& node);

    const ComponentRegistry& registry_;
    const LoadOptions& options_;
    std::vector<SourceFile> files_;
    std::map<std::string, PrefabEntry> prefabFiles_;  // by canonical path
    std::vector<PrefabFrame> prefabStack_;
    std::unique_ptr<BlueprintNode> top_;
    std::size_t nodeCount_ = 0;
    bool tooMany_ = false;
    std::size_t componentCount_ = 0, physicsCount_ = 0;
    bool tooManyComponents_ = false, tooManyPhysics_ = false;
    std::vector<LoadError> errors_;
    std::set<std::string> errorKeys_;
};

}  // namespace rb::sceneio
