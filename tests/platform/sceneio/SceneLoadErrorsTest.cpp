/*
 * Feeds the scene loader one faulty document at a time and checks that it reports the fault in the
 * right file, at the right JSON pointer and with a telling message. The faults are rows of a
 * table, and a single parameterised test runs once per row. Small builders wrap a fragment of JSON
 * into a full scene, so that a row shows little more than its mistake. The prefab files and the
 * component registry are shared by the rows and set up once before the first of them. A failed
 * load must also leave the scene without objects.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include "SceneTestComponents.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace rb {
namespace {

// One row of the table: a faulty scene text and the error it has to produce. The text is an owning
// string because many rows build it from pieces; the other members are plain pointers and have to
// refer to string literals, as the row is copied and outlives the expression that made it.
struct BadFile {
    // Describes the fault in failure messages and also becomes the test's name, so it must differ
    // from the other rows even after its punctuation is replaced.
    const char* what;
    std::string text;
    // The JSON pointer to the faulty place, compared as a whole. It is empty for faults of the
    // document itself, which include malformed JSON and a key given twice; those messages name the
    // place in their own text.
    const char* pointer;
    // A part of the expected message, searched for anywhere in it, so the wording around it may
    // change without breaking the row.
    const char* fragment;
    /// The file the error is in, when it is a prefab: the end of its path.
    const char* file = "scene.json";
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of BadFile. Without it a failing row would be printed as raw bytes.
void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.what;
}

// Builds a scene whose first object, "A", has the given components, so the first of them is at
// /objects/0/components/0. The text in `more` goes in after the closing brace of "A" and therefore
// has to begin with a comma when it adds further root objects, as in `, {"name": "B"}`.
std::string One(const char* components, const char* more = "") {
    return std::string(R"({"objects": [{"name": "A", "components": [)") + components + "]}" + more +
           "]}";
}

// Builds a scene with a Gadget on "A" whose fields are the given JSON object, braces included. Two
// more root objects serve the click bindings: "Menu" has a Clicker to bind to, and "Plain" has no
// components, for the rows where the class is not on the target or the object itself is the
// target.
std::string GadgetWith(const char* fields) {
    // The pointer from c_str() stays valid because the temporary string lives until the whole
    // return expression is done, and One has copied the text by then.
    return One((std::string(R"({"type": "Gadget", "fields": )") + fields + "}").c_str(),
               R"(, {"name": "Menu", "components": [{"type": "Clicker"}]}, {"name": "Plain"})");
}

class SceneLoadErrors : public ::testing::TestWithParam<BadFile> {
  protected:
    // Runs once before the first row, not before each one. The rows share what is written here, so
    // a changed prefab affects every row that loads it.
    static void SetUpTestSuite() {
        assets_ = new test::TempDir;
        // These two prefabs include each other. Loading loop_a goes on to loop_b, whose child asks
        // for loop_a again, so the error is expected in loop_b.json at /root/children/0/prefab,
        // the reference that closes the circle.
        assets_->Write("prefabs/loop_a.json",
                       R"({"root": {"name": "A", "children": [{"prefab": "loop_b"}]}})");
        assets_->Write("prefabs/loop_b.json",
                       R"({"root": {"name": "B", "children": [{"prefab": "loop_a"}]}})");
        // The shortest cycle: the root is itself a reference to the same file, so the pointer is
        // /root/prefab with no child in between.
        assets_->Write("prefabs/self.json", R"({"root": {"prefab": "self"}})");
        // Valid JSON with a class that is not registered, to show that a fault inside a prefab is
        // reported against the prefab's own file and not against the scene that uses it.
        assets_->Write("prefabs/broken.json",
                       R"({"root": {"name": "X", "components": [{"type": "Nope"}]}})");
        assets_->Write("prefabs/garbled.json", "{\"root\": \n{\"name\": }");
        // The target of the override rows. The root has a Probe and "Child" has none, so an
        // override can fail on a wrong field type at the root, on a missing component at "Child",
        // or on a path that names no child.
        assets_->Write("prefabs/simple.json",
                       R"({"root": {"name": "Simple", "components": [{"type": "Probe"}],
                           "children": [{"name": "Child"}]}})");
        // The rows that expect an unknown class depend on "Nope" and "Menu" staying out of this
        // registry.
        test::RegisterSceneTestComponents(registry_);
    }
    static void TearDownTestSuite() {
        delete assets_;
        assets_ = nullptr;
    }
    // A pointer, so that the directory is created in the suite's set-up and ends in its tear-down,
    // not during the program's static initialisation and destruction.
    static test::TempDir* assets_;
    static ComponentRegistry registry_;
};

test::TempDir* SceneLoadErrors::assets_ = nullptr;
ComponentRegistry SceneLoadErrors::registry_;

// Loads the row's text into an empty scene and looks through the reported errors for one that
// agrees in file, pointer and message. Further errors are allowed, since one mistake may lead to
// others.
TEST_P(SceneLoadErrors, ReportsWhereAndWhatWasExpected) {
    const BadFile& c = GetParam();
    LoadOptions options;
    // Prefab names in the rows are looked up below this directory, which is why the rows with a
    // '..' segment or an absolute path expect a refusal.
    options.assetRoot = assets_->Path();
    Scene scene;
    // The last argument is the name that errors in the scene text itself carry; it matches the
    // default of BadFile::file.
    LoadResult r = SceneLoader(registry_, options).LoadString(c.text, scene, "scene.json");
    ASSERT_FALSE(r.Ok()) << c.what;
    bool found = false;
    for (const LoadError& e : r.errors) {
        // Compares the end of the path, as prefabs lie in a temporary directory whose full path
        // the table can't know. The length has to be tested first: for a shorter path the unsigned
        // subtraction would wrap round, and compare would throw std::out_of_range.
        bool file =
            e.file.size() >= std::strlen(c.file) &&
            e.file.compare(e.file.size() - std::strlen(c.file), std::string::npos, c.file) == 0;
        found = found ||
                (file && e.pointer == c.pointer && e.message.find(c.fragment) != std::string::npos);
    }
    // On failure the complete list of errors is printed, so a changed pointer or wording can be
    // read off directly.
    EXPECT_TRUE(found) << c.what << ": expected " << c.file << ": " << c.pointer << ": ..."
                       << c.fragment << "...; got\n"
                       << r.ToString();
    // Loading is all or nothing: even where the other objects are valid, such as the two named
    // "Twin", none may remain after an error.
    EXPECT_EQ(scene.ObjectCount(), 0u) << c.what;
}

// Three hundred nested arrays, well over the limit of 200 levels. The brackets are balanced, so
// the depth is what stops the parse and not a syntax error.
const std::string kDeep = "{\"objects\": " + std::string(300, '[') + std::string(300, ']') + "}";

// The pointers follow a pattern that new rows should keep. A wrong value or an unknown key is
// reported at its own place, while a missing key or field is reported at the object or component
// that lacks it. A bad list element adds its index, as in steps/1, but a bad number inside a
// vector is reported at the whole vector. Errors inside a prefab start at /root and name that
// file; errors in an override belong to the scene.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoadErrors,
    ::testing::Values(
        // The document.
        BadFile{"malformed JSON", "{\"objects\": [\n  {\"name\": \"a\",}\n]}", "",
                "malformed JSON at line 2, column 16"},
        BadFile{"deep nesting", kDeep, "", "nested deeper than 200 levels"},
        BadFile{"not an object", "[1, 2]", "", "expected an object"},
        BadFile{"key given twice", R"({"objects": [{"name": "A", "name": "B"}]})", "",
                "duplicate key 'name' in the object at /objects/0"},
        BadFile{"key given twice deeper",
                One(R"({"type": "Probe"}, {"type": "Gadget", "fields": {"count": 1, "count": 2}})"),
                "", "duplicate key 'count' in the object at /objects/0/components/1/fields"},
        BadFile{"no objects", "{}", "", "missing key \"objects\""},
        BadFile{"unknown top key", R"({"objects": [], "object": []})", "/object",
                "unknown key 'object'"},
        // Objects.
        BadFile{"object without name", R"({"objects": [{"tag": "x"}]})", "/objects/0",
                "missing key \"name\""},
        BadFile{"name with slash", R"({"objects": [{"name": "a/b"}]})", "/objects/0/name",
                "without '/'"},
        BadFile{"unknown object key", R"({"objects": [{"name": "a", "posiiton": [0, 0, 0]}]})",
                "/objects/0/posiiton", "unknown key 'posiiton'"},
        BadFile{"bad position", R"({"objects": [{"name": "a", "position": [0, "1", 0]}]})",
                "/objects/0/position", "expected [x, y, z]"},
        BadFile{"bad active", R"({"objects": [{"name": "a", "active": 1}]})", "/objects/0/active",
                "expected true or false, got the integer 1"},
        BadFile{"child not an object", R"({"objects": [{"name": "a", "children": [3]}]})",
                "/objects/0/children/0", "expected an object"},
        // Components and fields.
        BadFile{"unknown class", One(R"({"type": "Nope"})"), "/objects/0/components/0/type",
                "unknown class 'Nope'"},
        BadFile{"unknown field", GadgetWith(R"({"spede": 3})"),
                "/objects/0/components/0/fields/spede", "unknown field 'spede' of class 'Gadget'"},
        BadFile{"int as string", GadgetWith(R"({"count": "3"})"),
                "/objects/0/components/0/fields/count",
                "expected an integer, got the string \"3\""},
        BadFile{"int with fraction", GadgetWith(R"({"count": 2.5})"),
                "/objects/0/components/0/fields/count", "expected an integer"},
        BadFile{"int out of range", GadgetWith(R"({"count": 3000000000})"),
                "/objects/0/components/0/fields/count", "in int range"},
        BadFile{"float out of range", GadgetWith(R"({"speed": 1e39})"),
                "/objects/0/components/0/fields/speed", "single-precision range"},
        BadFile{"short vector", GadgetWith(R"({"offset": [1, 2]})"),
                "/objects/0/components/0/fields/offset", "expected [x, y, z]"},
        BadFile{"colour out of 0..1", GadgetWith(R"({"tint": [2, 0, 0]})"),
                "/objects/0/components/0/fields/tint", "numbers 0..1"},
        BadFile{"list element of the wrong type", GadgetWith(R"({"steps": [1, "two"]})"),
                "/objects/0/components/0/fields/steps/1", "expected an integer"},
        BadFile{"list given a scalar", GadgetWith(R"({"names": "a"})"),
                "/objects/0/components/0/fields/names", "expected an array"},
        // References.
        BadFile{"missing reference", One(R"({"type": "Probe", "fields": {"target": "Nowhere"}})"),
                "/objects/0/components/0/fields/target", "no object at path 'Nowhere'"},
        BadFile{"missing child", One(R"({"type": "Probe", "fields": {"target": "A/Leg"}})"),
                "/objects/0/components/0/fields/target", "'A' has no child named 'Leg'"},
        BadFile{"ambiguous root",
                One(R"({"type": "Probe", "fields": {"target": "Twin"}})",
                    R"(, {"name": "Twin"}, {"name": "Twin"})"),
                "/objects/0/components/0/fields/target",
                "ambiguous path 'Twin': the scene has 2 root objects named 'Twin'"},
        BadFile{"ambiguous child",
                R"({"objects": [{"name": "A", "children": [{"name": "Leg"}, {"name": "Leg"}],
                    "components": [{"type": "Probe", "fields": {"items": ["A/Leg"]}}]}]})",
                "/objects/0/components/0/fields/items/0", "ambiguous path 'A/Leg'"},
        BadFile{"dot in a scene", One(R"({"type": "Probe", "fields": {"target": "."}})"),
                "/objects/0/components/0/fields/target", "only valid inside a prefab"},
        BadFile{"component missing on target",
                One(R"({"type": "Probe", "fields": {"peer": {"path": "B", "type": "Probe"}}})",
                    R"(, {"name": "B"})"),
                "/objects/0/components/0/fields/peer", "object 'B' has no component 'Probe'"},
        BadFile{"component of another class",
                One(R"({"type": "Watcher", "fields": {"sonar": {"path": "A", "type": "Sensor"}}},
                       {"type": "Sensor"})"),
                "/objects/0/components/0/fields/sonar/type", "expected a 'Sonar'"},
        BadFile{"component reference as a string",
                One(R"({"type": "Probe", "fields": {"peer": "A"}})"),
                "/objects/0/components/0/fields/peer", "expected a component reference"},
        BadFile{"object reference as a number",
                One(R"({"type": "Probe", "fields": {"target": 1}})"),
                "/objects/0/components/0/fields/target", "expected an object path"},
        // Rules.
        BadFile{"required field absent",
                One(R"({"type": "Strict", "fields": {"level": 1, "waypoints": ["A", "A"]}})"),
                "/objects/0/components/0", "missing required field 'anchor'"},
        BadFile{
            "required reference null",
            One(R"({"type": "Strict", "fields": {"anchor": null, "level": 1, "waypoints": ["A", "A"]}})"),
            "/objects/0/components/0/fields/anchor", "the field is required"},
        BadFile{
            "list shorter than required",
            One(R"({"type": "Strict", "fields": {"anchor": "A", "level": 1, "waypoints": ["A"]}})"),
            "/objects/0/components/0/fields/waypoints", "expected at least 2 elements, got 1"},
        BadFile{"list with minimum absent",
                One(R"({"type": "Strict", "fields": {"anchor": "A", "level": 1}})"),
                "/objects/0/components/0", "a list of at least 2 elements"},
        BadFile{
            "null element",
            One(R"({"type": "Strict", "fields": {"anchor": "A", "level": 1, "waypoints": ["A", null]}})"),
            "/objects/0/components/0/fields/waypoints/1", "allows no null elements"},
        // Click bindings.
        BadFile{
            "unknown operation",
            GadgetWith(
                R"({"onClick": {"target": "Menu", "component": "Clicker", "operation": "Explode"}})"),
            "/objects/0/components/0/fields/onClick/operation",
            "class 'Clicker' has no bindable operation 'Explode'"},
        BadFile{
            "wrong argument kind",
            GadgetWith(
                R"({"onClick": {"target": "Menu", "component": "Clicker", "operation": "Choose", "argument": "3"}})"),
            "/objects/0/components/0/fields/onClick/argument", "expected an int argument"},
        BadFile{
            "missing argument",
            GadgetWith(
                R"({"clicks": [{"target": "Menu", "component": "Clicker", "operation": "Toggle"}]})"),
            "/objects/0/components/0/fields/clicks/0",
            "expected a bool argument for 'Clicker.Toggle', got none"},
        BadFile{
            "argument to an operation without one",
            GadgetWith(
                R"({"onClick": {"target": "Menu", "component": "Clicker", "operation": "Press", "argument": 1}})"),
            "/objects/0/components/0/fields/onClick/argument", "takes no argument"},
        BadFile{
            "class not on the target",
            GadgetWith(
                R"({"onClick": {"target": "Plain", "component": "Clicker", "operation": "Press"}})"),
            "/objects/0/components/0/fields/onClick/component",
            "object 'Plain' has no component 'Clicker'"},
        BadFile{
            "unknown class in a binding",
            GadgetWith(
                R"({"onClick": {"target": "Menu", "component": "Menu", "operation": "Press"}})"),
            "/objects/0/components/0/fields/onClick/component", "unknown class 'Menu'"},
        BadFile{"object operation other than SetActive",
                GadgetWith(R"({"onClick": {"target": "Plain", "operation": "Destroy"}})"),
                "/objects/0/components/0/fields/onClick/operation", "expected \"SetActive\""},
        BadFile{"SetActive without a bool",
                GadgetWith(
                    R"({"onClick": {"target": "Plain", "operation": "SetActive", "argument": 1}})"),
                "/objects/0/components/0/fields/onClick/argument", "expected a bool argument"},
        BadFile{
            "binding target missing",
            GadgetWith(
                R"({"onClick": {"target": "Gone", "operation": "SetActive", "argument": true}})"),
            "/objects/0/components/0/fields/onClick/target", "no object at path 'Gone'"},
        // Prefabs.
        BadFile{"missing prefab file", R"({"objects": [{"prefab": "ghost"}]})", "/objects/0/prefab",
                "prefab 'ghost' not found"},
        BadFile{"prefab cycle", R"({"objects": [{"prefab": "loop_a"}]})", "/root/children/0/prefab",
                "prefab cycle: ", "loop_b.json"},
        BadFile{"prefab that contains itself", R"({"objects": [{"prefab": "self"}]})",
                "/root/prefab", "prefab cycle: ", "self.json"},
        BadFile{"prefab escaping the asset root", R"({"objects": [{"prefab": "../secret"}]})",
                "/objects/0/prefab", "got a '..' segment"},
        BadFile{"absolute prefab path", R"({"objects": [{"prefab": "/etc/passwd"}]})",
                "/objects/0/prefab", "got an absolute path"},
        BadFile{"prefab name with a backslash", R"({"objects": [{"prefab": "..\\secret"}]})",
                "/objects/0/prefab", "got the character 0x5c"},
        BadFile{"error inside a prefab", R"({"objects": [{"prefab": "broken"}]})",
                "/root/components/0/type", "unknown class 'Nope'", "broken.json"},
        BadFile{"malformed prefab", R"({"objects": [{"prefab": "garbled"}]})", "",
                "malformed JSON at line 2, column 10", "garbled.json"},
        BadFile{
            "override of a missing object",
            R"({"objects": [{"prefab": "simple", "overrides": [{"path": "Kid", "tag": "x"}]}]})",
            "/objects/0/overrides/0/path", "'Simple' has no child named 'Kid'"},
        BadFile{"override of a missing component",
                R"({"objects": [{"prefab": "simple", "overrides": [{"path": "Child",
                    "components": [{"type": "Probe", "fields": {}}]}]}]})",
                "/objects/0/overrides/0/components/0/type",
                "object 'Simple/Child' has no component 'Probe' at index 0"},
        BadFile{"override field of the wrong type",
                R"({"objects": [{"prefab": "simple", "overrides": [{"path": ".",
                    "components": [{"type": "Probe", "fields": {"counter": false}}]}]}]})",
                "/objects/0/overrides/0/components/0/fields/counter", "expected an integer"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        // GoogleTest accepts only ASCII letters, digits and underscores in these names, so other
        // characters are replaced: "colour out of 0..1" becomes colour_out_of_0__1. Two rows whose
        // names come out alike would be rejected when the tests are registered.
        std::string name;
        // The cast in the loop is needed because isalnum is undefined for negative values other
        // than EOF, which a plain char can hold.
        for (char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
}  // namespace rb
