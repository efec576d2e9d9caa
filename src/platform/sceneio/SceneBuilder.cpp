/*
 * Turns scene and prefab JSON into a tree of blueprint nodes, and that tree into live scene
 * objects. A document is first added from text or a file, then one of the Build methods grows the
 * tree under top_, expanding prefab instances and applying their overrides as it goes. ReadFields
 * comes next, once the tree is complete, and Materialize last, for a load without errors.
 * Component fields keep pointers into the parsed documents, so files_ must hold those until the
 * fields are read. Problems are collected through Error and building goes on where it can, so one
 * load can report several.
 */
#include "platform/sceneio/SceneBuilder.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/core/Scene.hpp"
#include "platform/sceneio/FieldBinder.hpp"
#include "platform/sceneio/FieldReader.hpp"
#include "platform/sceneio/JsonText.hpp"
#include "platform/sceneio/JsonValues.hpp"

namespace rb::sceneio {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Extends a JSON pointer by one object key, escaped so that a slash in the key is not taken for a
// separator: base "/objects/2" and key "a/b" give "/objects/2/a~1b".
std::string Key(const std::string& base, std::string_view key) {
    return base + "/" + JsonText::EscapeKey(key);
}

// Extends a JSON pointer by an array index; decimal digits need no escaping.
std::string Index(const std::string& base, std::size_t i) {
    return base + "/" + std::to_string(i);
}

// The accepted set leaves out the backslash and the colon, which some platforms treat as path
// syntax. The slash is missing too, because the caller has already split the name at slashes.
bool PrefabNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ' ';
}

/// Why name cannot be a prefab name, or an empty string when it can. A prefab name is a path
/// below the prefabs folder: it must not be absolute or climb out with "..".
std::string PrefabNameProblem(std::string_view name) {
    const std::string expected = "expected a prefab name inside the asset root";
    if (name.empty()) return expected + ", got an empty string";
    if (name.front() == '/') return expected + ", got an absolute path";
    std::size_t start = 0;
    while (true) {
        // Walks the name one segment at a time. "props/lamp" gives "props" and "lamp";
        // "props//lamp" and "props/" each give an empty segment and are refused.
        std::size_t slash = name.find('/', start);
        std::string_view seg = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty()) return expected + ", got an empty path segment";
        if (seg == "." || seg == "..")
            return expected + ", got a '" + std::string(seg) + "' segment";
        for (char c : seg)
            if (!PrefabNameChar(c)) {
                char code[8];
                // The cast to unsigned char keeps a byte above 0x7f from being sign-extended where
                // char is signed: byte 0xc3 prints as 0xc3, not 0xffffffc3. The text takes four
                // characters and a terminator, within the buffer of eight.
                std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned char>(c));
                return expected +
                       " (letters, digits, '_', '-', '.', ' ' and '/'), got the character " + code;
            }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

/// Reads a whole regular file of at most maxBytes; on failure sets problem.
bool ReadFile(const fs::path& path, std::size_t maxBytes, std::string& text, std::string& problem,
              bool& missing) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    // Reported apart from the other failures so that LoadPrefabFile can word a prefab that is not
    // there differently from one that cannot be read.
    missing = ec || !fs::exists(st);
    if (missing) {
        problem = "cannot open: no such file";
        return false;
    }
    // Tested before the size and the open, since a directory or a pipe has no useful size and
    // opening a pipe can block.
    if (!fs::is_regular_file(st)) {
        problem = "cannot open: not a regular file";
        return false;
    }
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        problem = "cannot read: " + ec.message();
        return false;
    }
    // Compared before text is resized, so a file over the limit costs no memory.
    if (size > maxBytes) {
        problem = "file too large: " + std::to_string(size) + " bytes (at most " +
                  std::to_string(maxBytes) + ")";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot open for reading";
        return false;
    }
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Catches a file that shrank after its size was taken, which would otherwise leave zero bytes
    // at the end of text. Binary mode above keeps the count equal to the file's size on platforms
    // that translate line ends.
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        problem = "cannot read the whole file";
        return false;
    }
    return true;
}

// Gives one key to different spellings of a path, links included, for the prefab cache and the
// cycle check. weakly_canonical also accepts a path whose last parts do not exist; if it fails,
// the key is the path tidied as text alone.
std::string CanonicalKey(const fs::path& path) {
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal().string() : canon.string();
}

// When j holds key, checks that it is an array (an error says what it should hold) and calls
// each(element, pointer) for every element in order.
template <class Each>
void ForEachListed(SceneBuilder& builder, const json& j, const char* key, int file,
                   const std::string& pointer, const char* what, Each each) {
    // A missing key counts as an empty list. A key that is present with another kind of value,
    // null included, is an error.
    auto it = j.find(key);
    if (it == j.end()) return;
    std::string at = Key(pointer, key);
    if (!it->is_array()) {
        builder.Error(
            file, at,
            std::string("expected an array of ") + what + ", got " + JsonValues::Describe(*it));
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) each((*it)[i], Index(at, i));
}

}  // namespace

// top_ stands above the root objects of the load. It gets no scene object of its own, and its top
// flag ends the climb in PathOf and makes Resolve refuse "." there.
SceneBuilder::SceneBuilder(const ComponentRegistry& registry, const LoadOptions& options)
    : registry_(registry), options_(options), top_(std::make_unique<BlueprintNode>()) {
    top_->top = true;
}

SceneBuilder::~SceneBuilder() = default;

// Records a problem against a file index; an index outside files_ gives an empty file name.
void SceneBuilder::Error(int file, std::string pointer, std::string message) {
    LoadError e{file >= 0 && file < static_cast<int>(files_.size()) ? files_[file].name : "",
                std::move(pointer), std::move(message)};
    // A prefab's objects are built again for every instance, so a fault inside it would come up
    // once per use. Comparing the full text keeps the first report: a misspelled key in a prefab
    // used 50 times is listed once. The text is made before e is moved from.
    if (errorKeys_.insert(e.ToString()).second) errors_.push_back(std::move(e));
}

// Adds the document to files_ and returns its index, or -1 after reporting the problem.
int SceneBuilder::Parse(std::string name, std::string_view text) {
    int index = static_cast<int>(files_.size());
    // The entry goes in before any check so that Error can find the file's name. After a failure
    // it stays with a null doc, and the -1 result keeps callers from using it.
    files_.push_back({std::move(name), nullptr, {}, {}});
    // ReadFile has applied this limit to files already; text handed to AddText meets it here for
    // the first time.
    if (text.size() > options_.maxFileBytes) {
        Error(index, "",
              "file too large: " + std::to_string(text.size()) + " bytes (at most " +
                  std::to_string(options_.maxFileBytes) + ")");
        return -1;
    }
    std::string error;
    files_[index].doc = JsonText::Parse(text, options_.maxJsonDepth, error);
    if (!files_[index].doc) {
        Error(index, "", error);
        return -1;
    }
    return index;
}

int SceneBuilder::AddText(std::string name, std::string_view text) {
    return Parse(std::move(name), text);
}

int SceneBuilder::AddFile(const fs::path& path) {
    std::string text, problem;
    bool missing = false;
    if (!ReadFile(path, options_.maxFileBytes, text, problem, missing)) {
        // A file that could not be read still takes an entry, so that the error can name it.
        files_.push_back({path.string(), nullptr, {}, {}});
        Error(static_cast<int>(files_.size()) - 1, "", problem);
        return -1;
    }
    int index = Parse(path.string(), text);
    if (index >= 0) {
        // The key lets BuildPrefabRoot notice a prefab file that contains itself. A document added
        // with AddText has no key and is left out of that comparison.
        files_[index].key = CanonicalKey(path);
        files_[index].prefab = path.filename().string();
    }
    return index;
}

// The index must come from a successful add, since doc is dereferenced unchecked. A document
// holding both "root" and "objects" does not count as a prefab.
bool SceneBuilder::LooksLikePrefab(int file) const {
    const json& doc = *files_[file].doc;
    return doc.is_object() && doc.contains("root") && !doc.contains("objects");
}

// Reports each key of j that is not in allowed, and returns whether there was none. j must already
// be known to be an object, because key() throws on iterators of other values. Callers here ignore
// the result and carry on, so a misspelled key does not hide later problems.
bool SceneBuilder::CheckKeys(const json& j, int file, const std::string& pointer,
                             std::initializer_list<const char*> allowed) {
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (known) continue;
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        Error(file, Key(pointer, it.key()),
              "unknown key " + JsonText::Quoted(it.key()) + " (expected one of: " + list + ")");
        ok = false;
    }
    return ok;
}

bool SceneBuilder::ValidName(const json& j, int file, const std::string& pointer,
                             std::string& out) {
    if (!j.is_string()) {
        Error(file, pointer, "expected a name (a string), got " + JsonValues::Describe(j));
        return false;
    }
    std::string name = j.get<std::string>();
    if (name.empty()) {
        Error(file, pointer, "expected a non-empty name");
        return false;
    }
    // Resolve splits paths at slashes, so an object with one in its name could not be reached.
    if (name.find('/') != std::string::npos) {
        Error(file, pointer, "expected a name without '/', got " + JsonText::Quoted(name));
        return false;
    }
    if (name == ".") {
        Error(file, pointer,
              "expected a name other than \".\" (in paths it names a prefab's root)");
        return false;
    }
    // Assigned after the checks, so a refused name leaves out as it was; for a prefab instance
    // that is the name from the prefab.
    out = std::move(name);
    return true;
}

// Builds the path from the bottom up, putting each parent's name in front: "Arm" under the root
// object "Robot" gives "Robot/Arm". It starts at the load's root objects, even for a node inside a
// prefab, and is empty for top_.
std::string SceneBuilder::PathOf(const BlueprintNode& node) {
    std::string path;
    for (const BlueprintNode* n = &node; n && !n->top; n = n->parent)
        path = path.empty() ? n->name : n->name + "/" + path;
    return path;
}

// Appends an empty node to parent and returns it, or null once the load is over its object limit.
// The parent owns the node; since it is allocated on its own, the returned pointer stays good as
// more siblings are added.
BlueprintNode* SceneBuilder::NewNode(BlueprintNode* parent, int file, const std::string& pointer) {
    if (tooMany_) return nullptr;
    // With a limit of 3, the third node is still made and the fourth sets tooMany_. From then on
    // BuildObject and this method return at once, so the limit is reported a single time.
    if (++nodeCount_ > options_.maxObjects) {
        tooMany_ = true;
        Error(
            file, pointer,
            "too many objects: one load may create at most " + std::to_string(options_.maxObjects));
        return nullptr;
    }
    auto node = std::make_unique<BlueprintNode>();
    node->parent = parent;
    node->file = file;
    node->pointer = pointer;
    BlueprintNode* raw = node.get();
    parent->children.push_back(std::move(node));
    return raw;
}

void SceneBuilder::BuildScene(int file) {
    const json& doc = *files_[file].doc;
    if (!doc.is_object()) {
        Error(file, "",
              "expected an object {\"objects\": [...]}, got " + JsonValues::Describe(doc));
        return;
    }
    CheckKeys(doc, file, "", {"objects"});
    auto it = doc.find("objects");
    if (it == doc.end()) {
        Error(file, "", "missing key \"objects\" (a scene is {\"objects\": [...]})");
        return;
    }
    if (!it->is_array()) {
        Error(file, "/objects", "expected an array of objects, got " + JsonValues::Describe(*it));
        return;
    }
    // Paths in a scene start at top_, so top_ serves as both the parent and the context; root
    // objects have depth 1.
    for (std::size_t i = 0; i < it->size(); ++i)
        BuildObject((*it)[i], file, Index("/objects", i), top_.get(), top_.get(), 1);
}

void SceneBuilder::BuildPrefabDocument(int file) {
    // The document is its own user here, so a cycle or depth error points at the document as a
    // whole.
    BuildPrefabRoot(file, top_.get(), 1, file, "");
}

// Wraps the name in a small document holding one instance and builds that, so a prefab asked for
// by name passes the same checks as one named in a scene. The document is kept in files_ under a
// descriptive name, which is what a bad prefab name is reported against.
void SceneBuilder::BuildPrefabByName(std::string_view name) {
    int index = static_cast<int>(files_.size());
    files_.push_back({"<instance of prefab '" + std::string(name) + "'>",
                      std::make_unique<json>(json{{"prefab", std::string(name)}}),
                      {},
                      {}});
    BuildInstance(*files_[index].doc, index, "", top_.get(), top_.get(), 1);
}

// Builds the root object of prefabFile under parent and returns its node, or null on failure.
// Faults in the prefab's own form are reported in prefabFile, while cycles and excess nesting are
// reported at file and pointer, the place that asked for it.
BlueprintNode* SceneBuilder::BuildPrefabRoot(int prefabFile, BlueprintNode* parent, int depth,
                                             int file, const std::string& pointer) {
    const SourceFile& source = files_[prefabFile];
    const json& doc = *source.doc;
    if (!doc.is_object()) {
        Error(prefabFile, "",
              "expected an object {\"root\": OBJECT}, got " + JsonValues::Describe(doc));
        return nullptr;
    }
    CheckKeys(doc, prefabFile, "", {"root"});
    auto it = doc.find("root");
    if (it == doc.end()) {
        Error(prefabFile, "", "missing key \"root\" (a prefab is {\"root\": OBJECT})");
        return nullptr;
    }
    for (const PrefabFrame& frame : prefabStack_) {
        // Frames are compared by canonical path, not by prefab name. If a.json is loaded directly,
        // uses b, and b uses a, the stack holds a.json and b, and the message reads "a.json -> b
        // -> a".
        if (source.key.empty() || frame.key != source.key) continue;
        std::string chain;
        for (const PrefabFrame& f : prefabStack_) chain += f.name + " -> ";
        Error(file, pointer, "prefab cycle: " + chain + source.prefab);
        return nullptr;
    }
    // The stack holds the prefabs around this one, so with a limit of 16 the sixteenth level is
    // built and the seventeenth refused.
    if (static_cast<int>(prefabStack_.size()) >= options_.maxPrefabDepth) {
        Error(file, pointer,
              "prefabs nested deeper than " + std::to_string(options_.maxPrefabDepth) + " levels");
        return nullptr;
    }
    std::size_t before = parent->children.size();
    // The last use of source: BuildObject can load further prefabs and so append to files_. The
    // iterator stays valid because the document is held through its own pointer.
    prefabStack_.push_back({source.key, source.prefab});
    // The null context makes the new node the start of the prefab's paths. Depth is passed on
    // unchanged because the prefab's root takes the place of the instance.
    BuildObject(*it, prefabFile, "/root", parent, nullptr, depth);
    prefabStack_.pop_back();
    // BuildObject returns nothing, so success shows in parent having gained a child. Everything
    // deeper went below that child, which makes the last one the root.
    return parent->children.size() > before ? parent->children.back().get() : nullptr;
}

// Returns the files_ index of a prefab, reading and parsing it at first use and answering from
// prefabFiles_ afterwards. The name "robot" leads to prefabs/robot.json under the asset root. A
// failure gives -1 and is remembered as well, so a bad file is not read again.
int SceneBuilder::LoadPrefabFile(std::string_view prefab, int file, const std::string& pointer) {
    if (std::string problem = PrefabNameProblem(prefab); !problem.empty()) {
        Error(file, pointer, problem);
        return -1;
    }
    fs::path path = options_.assetRoot / "prefabs" / (std::string(prefab) + ".json");
    std::string key = CanonicalKey(path);
    if (auto it = prefabFiles_.find(key); it != prefabFiles_.end()) {
        // A read problem is repeated for each place that uses the prefab, since each has its own
        // pointer. A parse failure has an empty problem: Parse reported it in the prefab file, and
        // a second report would add nothing.
        if (it->second.index < 0 && !it->second.problem.empty())
            Error(file, pointer, it->second.problem);
        return it->second.index;
    }
    std::string text, problem;
    bool missing = false;
    if (!ReadFile(path, options_.maxFileBytes, text, problem, missing)) {
        problem =
            missing ? "prefab " + JsonText::Quoted(prefab) + " not found: no file " + path.string()
                    : "prefab " + JsonText::Quoted(prefab) + ": " + path.string() + ": " + problem;
        Error(file, pointer, problem);
        prefabFiles_[key] = {-1, problem};
        return -1;
    }
    int index = Parse(path.string(), text);
    if (index >= 0) {
        files_[index].key = key;
        files_[index].prefab = std::string(prefab);
    }
    prefabFiles_[key] = {index, {}};
    return index;
}

// Applies the properties that objects, instances and overrides have in common. A key that is
// missing or has a bad value leaves the node as it was, which is how an instance keeps what its
// prefab set.
void SceneBuilder::ReadObjectProperties(const json& j, int file, const std::string& pointer,
                                        BlueprintNode& node) {
    std::string error;
    if (auto it = j.find("tag"); it != j.end())
        if (!JsonValues::ToString(*it, node.tag, error)) Error(file, Key(pointer, "tag"), error);
    if (auto it = j.find("active"); it != j.end())
        if (!JsonValues::ToBool(*it, node.active, error))
            Error(file, Key(pointer, "active"), error);
    if (auto it = j.find("position"); it != j.end())
        if (!JsonValues::ToVec3(*it, node.position, error))
            Error(file, Key(pointer, "position"), error);
    if (auto it = j.find("rotation"); it != j.end()) {
        // Read into a local because the file gives Euler angles while the node stores a
        // quaternion.
        Vec3 euler;
        if (JsonValues::ToVec3(*it, euler, error))
            node.rotation = Quat::Euler(euler);
        else
            Error(file, Key(pointer, "rotation"), error + " (Euler angles in degrees)");
    }
    if (auto it = j.find("scale"); it != j.end())
        if (!JsonValues::ToVec3(*it, node.scale, error)) Error(file, Key(pointer, "scale"), error);
}

// Builds the object or prefab instance in j under parent, with everything below it. context is the
// node from which paths written in this part of the file start; depth is 1 for a root object and
// grows by one per child level.
void SceneBuilder::BuildObject(const json& j, int file, const std::string& pointer,
                               BlueprintNode* parent, BlueprintNode* context, int depth) {
    if (tooMany_) return;
    if (!j.is_object()) {
        Error(
            file, pointer,
            "expected an object (an object or a prefab instance), got " + JsonValues::Describe(j));
        return;
    }
    if (depth > options_.maxObjectDepth) {
        Error(file, pointer,
              "objects nested deeper than " + std::to_string(options_.maxObjectDepth) + " levels");
        return;
    }
    // The "prefab" key alone decides the kind. An instance takes its components from the prefab,
    // so a "components" key on one is reported as unknown.
    if (j.contains("prefab")) {
        BuildInstance(j, file, pointer, parent, context, depth);
        return;
    }
    CheckKeys(j, file, pointer,
              {"name", "tag", "active", "position", "rotation", "scale", "components", "children"});
    BlueprintNode* node = NewNode(parent, file, pointer);
    if (!node) return;
    if (!context) context = node;  // the root of a prefab: its paths start here
    // A missing or refused name is reported but the object stays, so its components and children
    // are still checked.
    if (auto it = j.find("name"); it == j.end())
        Error(file, pointer, "missing key \"name\" (every object needs a name)");
    else
        ValidName(*it, file, Key(pointer, "name"), node->name);
    ReadObjectProperties(j, file, pointer, *node);
    ForEachListed(
        *this, j, "components", file, pointer, "components",
        [&](const json& e, const std::string& at) { BuildComponent(e, file, at, *node, context); });
    ForEachListed(*this, j, "children", file, pointer, "objects",
                  [&](const json& e, const std::string& at) {
                      BuildObject(e, file, at, node, context, depth + 1);
                  });
}

// Builds the prefab, then changes the result in a fixed order: name, own properties, overrides,
// and last the extra children. A later step wins, so an override of "." with a tag replaces the
// tag given on the instance itself.
void SceneBuilder::BuildInstance(const json& j, int file, const std::string& pointer,
                                 BlueprintNode* parent, BlueprintNode* context, int depth) {
    CheckKeys(j, file, pointer,
              {"prefab", "name", "tag", "active", "position", "rotation", "scale", "overrides",
               "children"});
    // j must hold "prefab", since operator[] on a const object does not allow a missing key.
    // BuildObject tests for it and BuildPrefabByName writes it.
    const json& prefab = j["prefab"];
    BlueprintNode* root = nullptr;
    if (!prefab.is_string()) {
        Error(file, Key(pointer, "prefab"),
              "expected a prefab name (a string), got " + JsonValues::Describe(prefab));
    } else {
        int prefabFile =
            LoadPrefabFile(prefab.get_ref<const std::string&>(), file, Key(pointer, "prefab"));
        if (prefabFile >= 0)
            root = BuildPrefabRoot(prefabFile, parent, depth, file, Key(pointer, "prefab"));
    }
    // Over the object limit the prefab may be half built, and overrides on it would report objects
    // as missing that were just not made.
    if (tooMany_) return;
    bool failed = root == nullptr;
    if (failed) {
        // Keep the instance's place so paths through it do not add errors of their own.
        root = NewNode(parent, file, pointer);
        if (!root) return;
        root->placeholder = true;
    }
    if (auto it = j.find("name"); it != j.end()) {
        ValidName(*it, file, Key(pointer, "name"), root->name);
        root->parent->childIndex.clear();  // the index holds views of the old name
        root->parent->indexed = 0;
    }
    ReadObjectProperties(j, file, pointer, *root);
    // A placeholder has none of the prefab's objects, so there is nothing to override. Its
    // properties and extra children are still read, for the errors they may hold.
    if (!failed) {
        // Applied in file order before the instance's own children are built, so override paths do
        // not reach those children. An override can reach objects that an earlier one added.
        ForEachListed(*this, j, "overrides", file, pointer, "overrides",
                      [&](const json& e, const std::string& at) {
                          ApplyOverride(e, file, at, *root, context);
                      });
    }
    // These children are written in the file that holds the instance, so they keep its context and
    // not the prefab's root.
    ForEachListed(*this, j, "children", file, pointer, "objects",
                  [&](const json& e, const std::string& at) {
                      BuildObject(e, file, at, root, context, depth + 1);
                  });
}

// Adds one component to node. Problems with the type, the enabled flag or the fields are reported
// without dropping the component: it stays, possibly with no instance, so overrides that count
// components by type still find it.
void SceneBuilder::BuildComponent(const json& j, int file, const std::string& pointer,
                                  BlueprintNode& node, BlueprintNode* context) {
    if (!j.is_object()) {
        Error(file, pointer,
              "expected a component {\"type\": ..., \"fields\": {...}}, got " +
                  JsonValues::Describe(j));
        return;
    }
    // Limits that a real scene never reaches keep a small hostile file from taking all memory.
    if (node.components.size() >= options_.maxComponentsPerObject) {
        // Reported once per object. Components refused here are not counted towards the limit for
        // the whole load.
        if (!node.tooManyComponents)
            Error(file, pointer,
                  "too many components on one object: at most " +
                      std::to_string(options_.maxComponentsPerObject));
        node.tooManyComponents = true;
        return;
    }
    if (tooManyComponents_) return;
    if (++componentCount_ > options_.maxComponents) {
        tooManyComponents_ = true;
        Error(file, pointer,
              "too many components: one load may create at most " +
                  std::to_string(options_.maxComponents));
        return;
    }
    CheckKeys(j, file, pointer, {"type", "enabled", "fields"});
    auto component = std::make_unique<BlueprintComponent>();
    component->file = file;
    component->pointer = pointer;
    std::string error;
    if (auto it = j.find("type"); it == j.end()) {
        Error(file, pointer, "missing key \"type\" (the component's class)");
    } else if (!JsonValues::ToString(*it, component->type, error)) {
        Error(file, Key(pointer, "type"),
              "expected a class name (a string), got " + JsonValues::Describe(*it));
    } else if (!registry_.Has(component->type)) {
        Error(
            file, Key(pointer, "type"),
            "unknown class " + JsonText::Quoted(component->type) + " (not a registered component)");
    } else if (!(component->instance = registry_.Create(component->type))) {
        Error(file, Key(pointer, "type"),
              "class " + JsonText::Quoted(component->type) + " cannot be created");
    }
    const std::string_view type = component->type;
    // The count rises for every matching type, and going over is reported once. Building goes on
    // after that, as the error alone fails the load.
    if ((type == "Rigidbody" || type.ends_with("Collider")) &&
        ++physicsCount_ > options_.maxPhysicsComponents && !tooManyPhysics_) {
        tooManyPhysics_ = true;
        Error(file, pointer,
              "too many rigidbodies and colliders: one load may create at most " +
                  std::to_string(options_.maxPhysicsComponents));
    }
    if (auto it = j.find("enabled"); it != j.end())
        if (!JsonValues::ToBool(*it, component->enabled, error))
            Error(file, Key(pointer, "enabled"), error);
    if (auto it = j.find("fields"); it != j.end())
        MergeFields(*it, file, Key(pointer, "fields"), *component, context);
    node.components.push_back(std::move(component));
}

// Records where each field's value comes from without reading it. A later call replaces the whole
// entry for a key: if the prefab gives speed 2 and an override speed 5, the entry points at the 5,
// and errors about it name the override's file. The entry also takes the override's context, so a
// reference written in an override is resolved from where the instance stands, not from inside the
// prefab.
void SceneBuilder::MergeFields(const json& fields, int file, const std::string& pointer,
                               BlueprintComponent& component, BlueprintNode* context) {
    if (!fields.is_object()) {
        Error(file, pointer,
              "expected an object of field values, got " + JsonValues::Describe(fields));
        return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        component.fields[it.key()] =
            FieldSource{it.key(), &it.value(), file, Key(pointer, it.key()), context};
    }
}

// Changes one object of a prefab instance. root is the instance's root, where "path" starts;
// context is that of the surrounding file and goes to the fields, components and children added
// here.
void SceneBuilder::ApplyOverride(const json& j, int file, const std::string& pointer,
                                 BlueprintNode& root, BlueprintNode* context) {
    if (!j.is_object()) {
        Error(file, pointer,
              "expected an override {\"path\": ..., ...}, got " + JsonValues::Describe(j));
        return;
    }
    CheckKeys(j, file, pointer,
              {"path", "tag", "active", "position", "rotation", "scale", "components",
               "addComponents", "addChildren"});
    auto pathIt = j.find("path");
    if (pathIt == j.end()) {
        Error(file, pointer, "missing key \"path\" (the overridden object, \".\" for the root)");
        return;
    }
    if (!pathIt->is_string()) {
        Error(file, Key(pointer, "path"),
              "expected a path (a string), got " + JsonValues::Describe(*pathIt));
        return;
    }
    BlueprintNode* target =
        Resolve(&root, pathIt->get_ref<const std::string&>(), file, Key(pointer, "path"));
    // Both cases have been reported already, either by Resolve or where the placeholder was made.
    if (!target || target->placeholder) return;
    ReadObjectProperties(j, file, pointer, *target);
    if (auto it = j.find("components"); it != j.end()) {
        std::string at = Key(pointer, "components");
        if (!it->is_array()) {
            Error(file, at,
                  "expected an array of component overrides, got " + JsonValues::Describe(*it));
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& e = (*it)[i];
                std::string ep = Index(at, i);
                if (!e.is_object()) {
                    Error(file, ep,
                          "expected {\"type\": ..., \"index\": ..., \"fields\": {...}}, got " +
                              JsonValues::Describe(e));
                    continue;
                }
                CheckKeys(e, file, ep, {"type", "index", "enabled", "fields"});
                std::string type, error;
                // Without an "index" the first component of the type is meant.
                int index = 0;
                auto t = e.find("type");
                if (t == e.end()) {
                    Error(file, ep, "missing key \"type\" (the class of the overridden component)");
                    continue;
                }
                if (!JsonValues::ToString(*t, type, error)) {
                    Error(file, Key(ep, "type"), error);
                    continue;
                }
                if (auto x = e.find("index"); x != e.end()) {
                    // ToInt's own message is dropped so that a wrong form and a negative number
                    // read the same.
                    if (!JsonValues::ToInt(*x, index, error) || index < 0) {
                        Error(file, Key(ep, "index"),
                              "expected an index of 0 or more, got " + JsonValues::Describe(*x));
                        continue;
                    }
                }
                BlueprintComponent* found = nullptr;
                // Counts components of the wanted type alone. With BoxCollider, Rigidbody,
                // BoxCollider on the object, type BoxCollider and index 1 select the third one.
                int seen = 0;
                for (auto& c : target->components)
                    if (c->type == type && seen++ == index) {
                        found = c.get();
                        break;
                    }
                if (!found) {
                    Error(file, Key(ep, "type"),
                          "object " + JsonText::Quoted(PathOf(*target)) + " has no component " +
                              JsonText::Quoted(type) + " at index " + std::to_string(index) +
                              " to override");
                    continue;
                }
                if (auto x = e.find("enabled"); x != e.end())
                    if (!JsonValues::ToBool(*x, found->enabled, error))
                        Error(file, Key(ep, "enabled"), error);
                if (auto x = e.find("fields"); x != e.end())
                    MergeFields(*x, file, Key(ep, "fields"), *found, context);
            }
        }
    }
    // Comes after the component overrides, so an index in this entry counts the components the
    // object had before it.
    ForEachListed(*this, j, "addComponents", file, pointer, "components",
                  [&](const json& e, const std::string& at) {
                      BuildComponent(e, file, at, *target, context);
                  });
    int depth = 0;  // the target's depth below the load's top node
    for (const BlueprintNode* n = target->parent; n; n = n->parent) ++depth;
    ForEachListed(*this, j, "addChildren", file, pointer, "objects",
                  [&](const json& e, const std::string& at) {
                      BuildObject(e, file, at, target, context, depth);
                  });
}

// Returns the first child with this name and how many share it; no match gives null and 0. Two
// children called "Lamp" give the first and 2, which Resolve reports as ambiguous.
std::pair<BlueprintNode*, int> SceneBuilder::FindChild(BlueprintNode& node, std::string_view name) {
    constexpr std::size_t kIndexFrom = 16;
    // A few children are scanned directly. From 16 on an index is kept, so that many paths through
    // a wide node do not each scan all its children.
    if (node.children.size() < kIndexFrom) {
        BlueprintNode* match = nullptr;
        int count = 0;
        for (auto& c : node.children)
            if (c->name == name) {
                if (!match) match = c.get();
                ++count;
            }
        return {match, count};
    }
    // Enters just the children added since the last call: with 20 indexed and 3 more appended, it
    // handles positions 20 to 22. A child renamed after being entered would be found under its old
    // name, so the code that renames must clear childIndex and set indexed to 0.
    for (; node.indexed < node.children.size(); ++node.indexed) {
        BlueprintNode* c = node.children[node.indexed].get();
        auto& entry = node.childIndex[c->name];
        if (!entry.first) entry.first = c;
        ++entry.second;
    }
    auto it = node.childIndex.find(name);
    return it == node.childIndex.end() ? std::pair<BlueprintNode*, int>{nullptr, 0} : it->second;
}

// Follows a path of names from context and returns the node, or null when there is none. It
// compares names alone, so the part of the tree that the path crosses must be built before the
// call.
BlueprintNode* SceneBuilder::Resolve(BlueprintNode* context, std::string_view path, int file,
                                     const std::string& pointer) {
    const std::string quoted = JsonText::Quoted(path);
    if (path == ".") {
        if (!context->top) return context;
        Error(file, pointer,
              "expected a path from a root object (\".\" names a prefab's root and is only valid "
              "inside a prefab)");
        return nullptr;
    }
    if (path.empty()) {
        Error(file, pointer, "expected an object path, got an empty string");
        return nullptr;
    }
    BlueprintNode* cur = context;
    std::size_t start = 0;
    while (true) {
        // Returns null without an error, because the prefab that failed to load here was reported.
        // The test covers context and each node passed through; a path that ends at a placeholder
        // returns it, and the caller has to check.
        if (cur->placeholder) return nullptr;
        std::size_t slash = path.find('/', start);
        std::string_view seg = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Catches a slash at the start or end as well as a double one: "A/" yields "A" and then an
        // empty segment.
        if (seg.empty()) {
            Error(file, pointer, "expected names separated by single '/' in path " + quoted);
            return nullptr;
        }
        auto [match, count] = FindChild(*cur, seg);
        std::string where = cur->top ? std::string("the scene") : JsonText::Quoted(PathOf(*cur));
        if (count == 0) {
            Error(file, pointer,
                  "no object at path " + quoted + " (" + where + " has no " +
                      (cur->top ? "root object" : "child") + " named " + JsonText::Quoted(seg) +
                      ")");
            return nullptr;
        }
        // Names need not be unique among siblings. Duplicates become an error when a path has to
        // choose between them.
        if (count > 1) {
            Error(file, pointer,
                  "ambiguous path " + quoted + ": " + where + " has " + std::to_string(count) +
                      (cur->top ? " root objects" : " children") + " named " +
                      JsonText::Quoted(seg) + "; rename one");
            return nullptr;
        }
        cur = match;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return cur;
}

// A component without an instance had its type reported while building, and there is no class to
// check its fields against.
void SceneBuilder::ReadNode(BlueprintNode& node) {
    for (auto& c : node.components)
        if (c->instance) FieldReader(*this, *c).Read();
    for (auto& child : node.children) ReadNode(*child);
}

// Runs after the whole tree is built, so a reference can name an object that comes later in the
// file and each field has its final, overridden value.
void SceneBuilder::ReadFields() {
    // A tree cut short by the object limit would make good references fail.
    if (tooMany_) return;
    ReadNode(*top_);
}

// Creates the scene object for node and those below it, parents first, and records each in built.
// Components are left to BindAndAttach.
void SceneBuilder::CreateObjects(Scene& scene, BlueprintNode& node, SceneObject* parent) {
    SceneObject& object = scene.CreateObject(node.name, parent);
    object.SetTag(node.tag);
    Transform& t = object.GetTransform();
    t.SetLocalPosition(node.position);
    t.SetLocalRotation(node.rotation);
    t.SetLocalScale(node.scale);
    if (!node.active) object.SetActive(false);
    node.built = &object;
    for (auto& child : node.children) CreateObjects(scene, *child, &object);
}

// Needs built set on node and an instance in each component, so it must not run on a load that had
// errors. It moves the instances out, so a tree can be materialized once.
void SceneBuilder::BindAndAttach(BlueprintNode& node) {
    for (auto& c : node.components) {
        FieldBinder binder(c->refs);
        // Binding and the enabled flag come before AddComponent because that call gives the
        // instance away.
        c->instance->VisitFields(binder);
        c->instance->SetEnabled(c->enabled);
        node.built->AddComponent(std::move(c->instance));
    }
    for (auto& child : node.children) BindAndAttach(*child);
}

// Works in two passes over the root nodes, since a reference may point to an object under any of
// them: all objects are created before the first component is bound.
void SceneBuilder::Materialize(Scene& scene, SceneObject* parent) {
    // In a running scene the new objects stay inactive until every component is attached and
    // bound, so their hooks run in scene order over the finished objects.
    const bool awake = scene.IsAwake();
    for (auto& node : top_->children) {
        CreateObjects(scene, *node, parent);
        // Switching off the root nodes' objects is enough to hold back what is below them. One
        // that the file marks inactive was switched off by CreateObjects.
        if (awake && node->active) node->built->SetActive(false);
    }
    for (auto& node : top_->children) BindAndAttach(*node);
    // Turns on just the root objects switched off above, so those the file marks inactive stay so.
    if (awake)
        for (auto& node : top_->children)
            if (node->active) node->built->SetActive(true);
}

}  // namespace rb::sceneio
