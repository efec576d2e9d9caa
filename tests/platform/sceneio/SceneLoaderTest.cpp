/*
 * Loads scenes from JSON through SceneLoader and checks what arrives in the Scene, or which errors
 * come back. The tests share one component registry, except the shipped scene's test, which
 * registers the engine's and game's own classes. A typical test loads text, asserts on the
 * LoadResult first, then finds objects and components by path with the two throwing helpers.
 * Prefab tests write their files to a temporary asset directory before the loader is built,
 * because the loader gets that directory through its options. Error tests compare JSON pointers
 * and message text, so rewording a message in the loader can break them.
 */
#include <gtest/gtest.h>

#include "SceneTestComponents.hpp"
#include "game/GameRegistry.hpp"
#include "platform/EngineRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"

namespace rb {
using test::Clicker;
using test::Gadget;
using test::Probe;
using test::Sensor;
using test::Sonar;
using test::TempDir;
using test::Watcher;

namespace {

// The lambda fills the registry once, on the first call, and later calls return the same object.
// That stable address matters: a loaded scene keeps a pointer to its registry, and the first test
// compares the two pointers.
ComponentRegistry& TestRegistry() {
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        test::RegisterSceneTestComponents(r);
        return r;
    }();
    return registry;
}

// Throws instead of returning null, so a wrong path ends the test with that path in the message
// and callers can use the reference without a check.
SceneObject& Obj(Scene& scene, const char* path) {
    SceneObject* o = scene.FindObject(path);
    if (!o) throw std::runtime_error(std::string("no object ") + path);
    return *o;
}

// Builds on Obj, so a missing object and a missing component give different messages. With several
// components of class T on one object, use GetComponents instead, since this hands back a single
// one.
template <class T>
T& Get(Scene& scene, const char* path) {
    T* t = Obj(scene, path).GetComponent<T>();
    if (!t) throw std::runtime_error(std::string("no component on ") + path);
    return *t;
}

}  // namespace

// Covers one value of each plain kind and of each list kind; references and click bindings have
// tests of their own. The "enabled" key sits beside "fields" in the component entry, not inside
// it.
TEST(SceneLoader, ObjectsAndEveryFieldKindArriveAsWritten) {
    const char* text = R"json({"objects": [
      {"name": "Rig", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "scale": [2, 2, 2],
       "components": [{"type": "Gadget", "enabled": false, "fields": {
          "flag": true, "count": -7, "speed": 4, "label": "hi", "offset": [0.5, -1, 2],
          "tint": [0.25, 0.5, 1], "turn": [0, 180, 0], "steps": [3, 1, 2],
          "points": [[1, 0, 0], [0, 1, 0]], "names": ["a", "b"], "switches": [true, false, true]}}],
       "children": [{"name": "Left"}, {"name": "Right", "active": false,
                     "children": [{"name": "Deep"}]}]},
      {"name": "Other"}
    ]})json";
    Scene scene;
    LoadResult r = SceneLoader(TestRegistry()).LoadString(text, scene);
    // Stops here on a failed load, printing the loader's errors, because the lookups below would
    // then throw for objects that were never added.
    ASSERT_TRUE(r.Ok()) << r.ToString();

    ASSERT_EQ(scene.Roots().size(), 2u);
    SceneObject& rig = Obj(scene, "Rig");
    EXPECT_EQ(rig.Tag(), "Player");
    EXPECT_EQ(rig.GetTransform().LocalPosition(), (Vec3{1, 2, 3}));
    // A turn of 90 degrees about Y takes forward from +Z to +X. The rotation goes through
    // trigonometry, so the result is compared by distance with a tolerance, not for equality.
    EXPECT_NEAR(Vec3::Distance(rig.GetTransform().Forward(), {1, 0, 0}), 0, 1e-5);
    EXPECT_EQ(rig.GetTransform().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(Obj(scene, "Other").Tag(), "Untagged");
    // AllObjects walks depth first, parents before children and siblings in file order: Deep, a
    // grandchild of Rig, comes before the second root, Other.
    std::vector<std::string> order;
    for (SceneObject* o : scene.AllObjects()) order.push_back(o->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"Rig", "Left", "Right", "Deep", "Other"}));
    EXPECT_FALSE(Obj(scene, "Rig/Right").ActiveSelf());
    // Deep has no "active" key of its own. It is inactive in the hierarchy because its parent
    // Right is, while its own flag stays true, as the next check shows.
    EXPECT_FALSE(Obj(scene, "Rig/Right/Deep").ActiveInHierarchy());
    EXPECT_TRUE(Obj(scene, "Rig/Right/Deep").ActiveSelf());

    Gadget& g = Get<Gadget>(scene, "Rig");
    EXPECT_FALSE(g.Enabled());
    EXPECT_TRUE(g.flag);
    EXPECT_EQ(g.count, -7);
    EXPECT_EQ(g.speed, 4.0f) << "an integer is accepted for a float";
    EXPECT_EQ(g.label, "hi");
    EXPECT_EQ(g.offset, (Vec3{0.5f, -1, 2}));
    EXPECT_EQ(g.tint, (Color{0.25f, 0.5f, 1, 1})) << "alpha defaults to 1";
    EXPECT_NEAR(g.turn.ToEuler().y, 180, 1e-3);
    EXPECT_EQ(g.steps, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(g.points.size(), 2u);
    EXPECT_EQ(g.points[1], (Vec3{0, 1, 0}));
    EXPECT_EQ(g.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(g.switches, (std::vector<bool>{true, false, true}));

    EXPECT_FALSE(scene.IsAwake()) << "the caller awakens the scene";
    EXPECT_EQ(scene.Registry(), &TestRegistry());
}

// Eye is listed before Body, so none of its targets has been read when its own entry is.
// References therefore have to be set after the objects they name exist, and a single pass in file
// order would fail here.
TEST(SceneLoader, ReferencesResolveForwardAndByComponentClass) {
    const char* text = R"json({"objects": [
      {"name": "Eye", "components": [
        {"type": "Probe", "fields": {"target": "Body/Head", "items": ["Body", "Body/Head", null],
                                     "peer": {"path": "Body/Head"}}},
        {"type": "Watcher", "fields": {
           "sensor": {"path": "Body/Head"},
           "sonar": {"path": "Body/Head", "type": "Sonar"},
           "sensors": [{"path": "Body", "type": "Sensor"}, {"path": "Body/Head", "type": "Sonar"}]}}]},
      {"name": "Body", "components": [{"type": "Sensor", "fields": {"range": 3}}],
       "children": [{"name": "Head", "components": [
          {"type": "Gadget"}, {"type": "Probe", "fields": {"label": "head"}},
          {"type": "Sonar", "fields": {"range": 9, "pings": 2}}]}]}
    ]})json";
    Scene scene;
    LoadResult r = SceneLoader(TestRegistry()).LoadString(text, scene);
    ASSERT_TRUE(r.Ok()) << r.ToString();
    SceneObject& body = Obj(scene, "Body");
    SceneObject& head = Obj(scene, "Body/Head");
    Probe& eye = Get<Probe>(scene, "Eye");
    EXPECT_EQ(eye.target.Get(), &head) << "a reference to an object defined later";
    ASSERT_EQ(eye.items.size(), 3u);
    EXPECT_EQ(eye.items[0].Get(), &body);
    EXPECT_EQ(eye.items[1].Get(), &head);
    // A null entry keeps its place in the list as an empty reference, so the indexes of the other
    // entries still match the file.
    EXPECT_EQ(eye.items[2].Get(), nullptr);
    // Head carries a Gadget ahead of its Probe, so picking the first component of whatever class
    // would be wrong. The class of the field, Ref<Probe>, decides which one is taken.
    ASSERT_NE(eye.peer.Get(), nullptr);
    EXPECT_EQ(eye.peer->label, "head") << "without a type: the first component that is a Probe";

    Watcher& w = Get<Watcher>(scene, "Eye");
    EXPECT_EQ(w.sensor.Get(), head.GetComponent<Sonar>())
        << "a subclass satisfies a base reference";
    EXPECT_EQ(w.sonar.Get(), head.GetComponent<Sonar>());
    ASSERT_EQ(w.sensors.size(), 2u);
    EXPECT_EQ(w.sensors[0].Get(), body.GetComponent<Sensor>());
    // The value 9 belongs to Head's Sonar, where 3 would mean Body's Sensor. It also shows that a
    // field declared in the base class is set on the subclass.
    EXPECT_EQ(w.sensors[1]->range, 9.0f);
}

TEST(SceneLoader, PathsAmongManySiblingsResolveAsAmongFew) {
    // Builds a scene of 23 roots: Eye, then R0 to R19 with a Kid each, then two objects named
    // Twin. The target is pasted into the JSON unescaped, so it must not contain quotes or
    // backslashes.
    auto scene_with = [](const std::string& target) {
        std::string text = R"({"objects": [{"name": "Eye", "components": [{"type": "Probe",
            "fields": {"target": ")" +
                           target + R"(", "items": ["R3", "R19/Kid"]}}]})";
        for (int i = 0; i < 20; ++i)
            text += R"(, {"name": "R)" + std::to_string(i) + R"(", "children": [{"name": "Kid"}]})";
        return text + R"(, {"name": "Twin"}, {"name": "Twin"}]})";
    };
    Scene scene;
    LoadResult r = SceneLoader(TestRegistry()).LoadString(scene_with("R17/Kid"), scene);
    ASSERT_TRUE(r.Ok()) << r.ToString();
    Probe& eye = Get<Probe>(scene, "Eye");
    EXPECT_EQ(eye.target.Get(), &Obj(scene, "R17/Kid"));
    EXPECT_EQ(eye.items[0].Get(), &Obj(scene, "R3"));
    EXPECT_EQ(eye.items[1].Get(), &Obj(scene, "R19/Kid"));

    // Same scene, with the target now naming the duplicate. The first load held the two Twins as
    // well and passed, so equal names among siblings are allowed until a path has to choose
    // between them.
    Scene other;
    r = SceneLoader(TestRegistry()).LoadString(scene_with("Twin"), other);
    ASSERT_EQ(r.errors.size(), 1u) << r.ToString();
    EXPECT_NE(r.errors[0].message.find("the scene has 2 root objects named 'Twin'"),
              std::string::npos)
        << r.ToString();
}

// The JSON argument is stored as the type the operation takes, not as the type it was written in.
// The number 3 stays an int for Choose while 2 becomes a float for Scale, and the string "go"
// stays text for Say while "Panel" becomes an object reference for Focus.
TEST(SceneLoader, ClickBindingsCarryTheirTargetOperationAndArgument) {
    const char* text = R"json({"objects": [
      {"name": "Menu", "components": [{"type": "Clicker"}]},
      {"name": "Panel"},
      {"name": "Button", "components": [{"type": "Gadget", "fields": {
        "onClick": {"target": "Menu", "component": "Clicker", "operation": "Choose", "argument": 3},
        "clicks": [
          {"target": "Panel", "operation": "SetActive", "argument": false},
          {"target": "Menu", "component": "Clicker", "operation": "Press"},
          {"target": "Menu", "component": "Clicker", "operation": "Scale", "argument": 2},
          {"target": "Menu", "component": "Clicker", "operation": "Say", "argument": "go"},
          {"target": "Menu", "component": "Clicker", "operation": "Focus", "argument": "Panel"}]}}]}
    ]})json";
    Scene scene;
    LoadResult r = SceneLoader(TestRegistry()).LoadString(text, scene);
    ASSERT_TRUE(r.Ok()) << r.ToString();
    Gadget& g = Get<Gadget>(scene, "Button");
    SceneObject& menu = Obj(scene, "Menu");
    SceneObject& panel = Obj(scene, "Panel");
    EXPECT_EQ(g.onClick.target.Get(), &menu);
    EXPECT_EQ(g.onClick.component, "Clicker");
    EXPECT_EQ(g.onClick.operation, "Choose");
    EXPECT_EQ(std::get<int>(g.onClick.argument), 3);
    ASSERT_EQ(g.clicks.size(), 5u);
    EXPECT_EQ(g.clicks[0].target.Get(), &panel);
    // SetActive belongs to the object itself, so the binding names no component and the field
    // stays empty.
    EXPECT_EQ(g.clicks[0].component, "");
    EXPECT_FALSE(std::get<bool>(g.clicks[0].argument));
    // Press takes no argument and the file gives none, which is held as monostate, distinct from
    // false, 0 or an empty string.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(g.clicks[1].argument));
    EXPECT_EQ(std::get<float>(g.clicks[2].argument), 2.0f);
    EXPECT_EQ(std::get<std::string>(g.clicks[3].argument), "go");
    EXPECT_EQ(std::get<Ref<SceneObject>>(g.clicks[4].argument).Get(), &panel);

    // The bound values are what the registry's call expects.
    Clicker& clicker = *menu.GetComponent<Clicker>();
    // The binding to Panel is skipped because it has no component to call. Choose is missing from
    // the expected log because it is bound to onClick, which is not part of this list.
    for (const ClickBinding& b : g.clicks) {
        if (!b.component.empty()) {
            EXPECT_TRUE(TestRegistry().Call(clicker, b.operation, b.argument)) << b.operation;
        }
    }
    EXPECT_EQ(clicker.calls,
              (std::vector<std::string>{"Press", "Scale 2.000000", "Say go", "Focus Panel"}));
}

// Gives each test a fresh temporary directory holding two prefabs, where robot contains an
// instance of parts/arm. GoogleTest builds a new fixture object for each test, so files and
// options are not shared between them.
class PrefabLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        // Prefabs are named by their path under prefabs/ without the extension, so this one is
        // "parts/arm". Inside it, "." stands for the prefab's own root and "Hand" for a child of
        // that root.
        assets_.Write("prefabs/parts/arm.json", R"json({"root": {
          "name": "Arm",
          "components": [{"type": "Probe", "fields": {"label": "arm", "items": [".", "Hand"]}}],
          "children": [{"name": "Hand"}]}})json");
        // Two kinds of path meet in the overrides. The "path" key is relative to the arm instance,
        // so "Hand" is the arm's hand, while the field value "Pelvis" is relative to the robot's
        // root, because the robot file wrote it.
        assets_.Write("prefabs/robot.json", R"json({"root": {
          "name": "Robot", "tag": "Robot",
          "components": [{"type": "Probe", "fields": {
             "label": "brain", "counter": 1, "target": "Pelvis/Arm/Hand",
             "peer": {"path": "Pelvis/Arm", "type": "Probe"}}}],
          "children": [{"name": "Pelvis", "position": [0, 1, 0], "children": [
             {"prefab": "parts/arm", "overrides": [
                {"path": "Hand", "tag": "Hand"},
                {"path": ".", "components": [{"type": "Probe", "fields": {"target": "Pelvis"}}]}]}]}]}})json");
        options_.assetRoot = assets_.Path();
    }
    TempDir assets_;
    LoadOptions options_;
};

// Loads robot twice, once nearly plain and once with changes, so that a value shared between the
// instances would show up in the other one.
TEST_F(PrefabLoad, InstancesGetTheirOwnCopiesWithOverridesAndNestedPrefabs) {
    const char* text = R"json({"objects": [
      {"name": "Arena", "children": [{"name": "Center"}]},
      {"prefab": "robot", "name": "Player", "position": [0, 0, -4]},
      {"prefab": "robot", "name": "Enemy", "tag": "Enemy",
       "overrides": [
         {"path": ".", "components": [{"type": "Probe", "fields": {"counter": 5, "target": "Arena/Center"}}]},
         {"path": "Pelvis", "active": false,
          "addComponents": [{"type": "Probe", "fields": {"label": "extra", "target": "Player"}}]}],
       "children": [{"name": "Hat", "components": [{"type": "Probe", "fields": {"target": "Enemy/Pelvis"}}]}]}
    ]})json";
    Scene scene;
    LoadResult r = SceneLoader(TestRegistry(), options_).LoadString(text, scene);
    ASSERT_TRUE(r.Ok()) << r.ToString();

    SceneObject& player = Obj(scene, "Player");
    SceneObject& enemy = Obj(scene, "Enemy");
    EXPECT_EQ(player.Tag(), "Robot");
    EXPECT_EQ(enemy.Tag(), "Enemy");
    EXPECT_EQ(player.GetTransform().Position(), (Vec3{0, 0, -4}));
    EXPECT_EQ(Obj(scene, "Player/Pelvis/Arm/Hand").Tag(), "Hand") << "nested prefab override";

    // Paths inside a prefab resolve within each instance.
    Probe& playerBrain = Get<Probe>(scene, "Player");
    EXPECT_EQ(playerBrain.label, "brain");
    EXPECT_EQ(playerBrain.counter, 1);
    // The prefab wrote "Pelvis/Arm/Hand" without naming its root, so the path still holds after
    // the instance is renamed from Robot to Player.
    EXPECT_EQ(playerBrain.target.Get(), &Obj(scene, "Player/Pelvis/Arm/Hand"));
    EXPECT_EQ(playerBrain.peer.Get(), &Get<Probe>(scene, "Player/Pelvis/Arm"));
    Probe& playerArm = Get<Probe>(scene, "Player/Pelvis/Arm");
    EXPECT_EQ(playerArm.target.Get(), &Obj(scene, "Player/Pelvis"))
        << "an override's paths resolve in the file that wrote it (here the robot prefab)";
    ASSERT_EQ(playerArm.items.size(), 2u);
    EXPECT_EQ(playerArm.items[0].Get(), &Obj(scene, "Player/Pelvis/Arm"));
    EXPECT_EQ(playerArm.items[1].Get(), &Obj(scene, "Player/Pelvis/Arm/Hand"));

    // The scene's overrides and extra children change only their instance.
    Probe& enemyBrain = Get<Probe>(scene, "Enemy");
    // The override lists just counter and target. Those change, from 1 to 5 and from the
    // instance's own hand to Arena/Center, which is looked up from the scene's roots since the
    // scene file wrote it.
    EXPECT_EQ(enemyBrain.counter, 5);
    EXPECT_EQ(enemyBrain.label, "brain") << "fields not overridden keep the prefab's values";
    EXPECT_EQ(enemyBrain.target.Get(), &Obj(scene, "Arena/Center"));
    EXPECT_EQ(enemyBrain.peer.Get(), &Get<Probe>(scene, "Enemy/Pelvis/Arm"));
    SceneObject& enemyPelvis = Obj(scene, "Enemy/Pelvis");
    EXPECT_FALSE(enemyPelvis.ActiveSelf());
    EXPECT_TRUE(Obj(scene, "Player/Pelvis").ActiveSelf());
    // The prefab's Pelvis has no Probe, so the one found here comes from addComponents. Its target
    // "Player" reaches into the other instance.
    ASSERT_EQ(enemyPelvis.GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(enemyPelvis.GetComponent<Probe>()->target.Get(), &player);
    // Children given at the instance are added after the prefab's own, so Enemy has Pelvis first
    // and Hat last. Indexes of the prefab's children stay as they were.
    EXPECT_EQ(enemy.GetTransform().Child(enemy.GetTransform().ChildCount() - 1).Name(), "Hat");
    EXPECT_EQ(Get<Probe>(scene, "Enemy/Hat").target.Get(), &enemyPelvis);
}

// The scene is awake before the prefab is spawned, so the component hooks run as part of the spawn
// and not in a later Awaken call.
TEST_F(PrefabLoad, SpawningIntoARunningSceneBringsTheWholeInstanceLive) {
    Scene scene;
    SceneObject& holder = scene.CreateObject("Holder");
    scene.Awaken();
    SceneLoader loader(TestRegistry(), options_);
    LoadResult r = loader.SpawnPrefab("robot", scene, &holder);
    ASSERT_TRUE(r.Ok()) << r.ToString();
    SceneObject& robot = Obj(scene, "Holder/Robot");
    EXPECT_TRUE(robot.ActiveSelf());
    // Finds the probes labelled "brain" and "arm". Both must have a target: brain gets its from
    // the prefab, and arm gets its from the override in robot.json, since arm.json sets none.
    for (Probe* p : robot.GetComponentsInChildren<Probe>()) {
        EXPECT_TRUE(p->created_ && p->live_) << p->label;
        EXPECT_TRUE(p->target) << p->label << ": references were set before the hooks ran";
    }
    // A name that steps out of prefabs/ gives a failed result. The parent argument may be left
    // out.
    EXPECT_FALSE(loader.SpawnPrefab("../robot", scene).Ok());
}

// With Detect the kind of file is taken from its content, here the "root" key. The prefab's root
// becomes the scene's single root, so scene paths start with Robot, and the asset root is still
// needed to find the nested arm.
TEST_F(PrefabLoad, APrefabFileLoadsOnItsOwn) {
    Scene scene;
    LoadResult r = SceneLoader(TestRegistry(), options_)
                       .LoadFile(assets_.Path() / "prefabs/robot.json", scene, FileKind::Detect);
    ASSERT_TRUE(r.Ok()) << r.ToString();
    ASSERT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(Get<Probe>(scene, "Robot").target.Get(), &Obj(scene, "Robot/Pelvis/Arm/Hand"));
}

// One load collects four errors in two stages. The unknown class in B comes first although A's bad
// fields stand earlier in the file, because fields are checked after the structure.
TEST(SceneLoader, ReportsEveryProblemAndAddsNothing) {
    const char* text = R"json({"objects": [
      {"name": "Keep", "components": [{"type": "Probe", "fields": {"label": "fine"}}]},
      {"name": "A", "components": [{"type": "Gadget", "fields": {"count": "x", "speed": true}}]},
      {"name": "B", "components": [{"type": "Probe", "fields": {"target": "Nowhere"}}, {"type": "Nope"}]}
    ]})json";
    Scene scene;
    // This object was there before the load. A count of 1 at the end shows that it was kept and
    // that even Keep, which has no errors of its own, was not added.
    scene.CreateObject("Existing");
    LoadResult r = SceneLoader(TestRegistry()).LoadString(text, scene, "three.json");
    ASSERT_EQ(r.errors.size(), 4u) << r.ToString();
    EXPECT_EQ(r.errors[0].ToString(),
              "three.json: /objects/2/components/1/type: unknown class 'Nope' (not a registered "
              "component)")
        << "structure problems come first, then field problems in scene order";
    EXPECT_EQ(r.errors[1].pointer, "/objects/1/components/0/fields/count");
    // A bool is refused for a float, although an integer is accepted for one.
    EXPECT_EQ(r.errors[2].pointer, "/objects/1/components/0/fields/speed");
    EXPECT_EQ(r.errors[3].pointer, "/objects/2/components/0/fields/target");
    EXPECT_EQ(scene.ObjectCount(), 1u) << "nothing is added when there is any error";
    // A failed load leaves the scene without a registry too, so the scene is as it was before the
    // call.
    EXPECT_EQ(scene.Registry(), nullptr);
}

TEST(SceneLoader, AnErrorStaysOnOneLineWhateverTheFileHolds) {
    const char* text = R"json({"objects": [{"name": "a", "components": [
      {"type": "Probe", "fields": {"target": "x\ny\u001b[2J"}}]}]})json";
    Scene scene;
    LoadResult r = SceneLoader(TestRegistry()).LoadString(text, scene);
    ASSERT_EQ(r.errors.size(), 1u) << r.ToString();
    std::string line = r.errors[0].ToString();
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    EXPECT_NE(line.find("'x\\x0ay\\x1b[2J'"), std::string::npos) << line;
}

// No prefab named ghost exists, so nothing can be said about what G would contain. The path
// "G/Arm" is therefore not reported, and the one error points at the cause.
TEST(SceneLoader, PathsIntoAFailedPrefabInstanceAddNoErrorsOfTheirOwn) {
    const char* text = R"json({"objects": [
      {"prefab": "ghost", "name": "G"},
      {"name": "B", "components": [{"type": "Probe", "fields": {"target": "G/Arm"}}]}]})json";
    Scene scene;
    LoadResult r = SceneLoader(TestRegistry()).LoadString(text, scene);
    ASSERT_EQ(r.errors.size(), 1u) << r.ToString();
    EXPECT_EQ(r.errors[0].pointer, "/objects/0/prefab");
}

TEST(SceneLoader, LimitsTurnHostileFilesIntoErrors) {
    TempDir assets;
    // Each level holds three of the next: 3^7 objects from a few bytes.
    for (int i = 0; i < 7; ++i) {
        // Files p0 to p6 each refer to the next one three times, so p6 needs a p7, which is
        // written after the loop as a leaf to end the chain.
        std::string next = "{\"prefab\": \"p" + std::to_string(i + 1) + "\"}";
        assets.Write("prefabs/p" + std::to_string(i) + ".json",
                     "{\"root\": {\"name\": \"n\", \"children\": [" + next + ", " + next + ", " +
                         next + "]}}");
    }
    assets.Write("prefabs/p7.json", R"({"root": {"name": "leaf"}})");
    struct Case {
        const char* what;
        LoadOptions options;
        const char* fragment;
    };
    // Each set of options tightens a single limit and leaves the others at their defaults. They
    // must be filled in before the table below, which copies them.
    LoadOptions few, shallow, small;
    few.assetRoot = shallow.assetRoot = small.assetRoot = assets.Path();
    few.maxObjects = 1000;
    shallow.maxPrefabDepth = 4;
    small.maxFileBytes = 16;
    // The fragment for prefab depth contains the number 4, so it has to change together with
    // maxPrefabDepth.
    const Case cases[] = {{"object count", few, "too many objects"},
                          {"prefab depth", shallow, "prefabs nested deeper than 4"},
                          {"file size", small, "file too large"}};
    for (const Case& c : cases) {
        Scene scene;
        LoadResult r = SceneLoader(TestRegistry(), c.options)
                           .LoadString(R"({"objects": [{"prefab": "p0"}]})", scene);
        ASSERT_FALSE(r.Ok()) << c.what;
        EXPECT_NE(r.ToString().find(c.fragment), std::string::npos)
            << c.what << ": " << r.ToString();
        EXPECT_EQ(scene.ObjectCount(), 0u) << c.what;
    }
    // Control case: the same files load under the default limits, so each failure above comes from
    // the one limit that was lowered. The sum is (3^8 - 1) / 2 = 3280, well over the 1000 allowed
    // in the object count case.
    LoadOptions roomy;
    roomy.assetRoot = assets.Path();
    Scene scene;
    LoadResult r =
        SceneLoader(TestRegistry(), roomy).LoadString(R"({"objects": [{"prefab": "p0"}]})", scene);
    EXPECT_TRUE(r.Ok()) << r.ToString();
    EXPECT_EQ(scene.ObjectCount(), 3280u) << "1 + 3 + ... + 3^7";
}

// Uses a registry of its own with the real classes, as the shared one holds just the test
// components. RAGBOTS_ASSET_DIR must expand to a string literal, since it is joined to the literal
// that follows it.
TEST(SceneLoader, ShippedMainSceneLoads) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
    Scene scene;
    LoadResult r = SceneLoader(registry).LoadFile(RAGBOTS_ASSET_DIR "/scenes/main.json", scene);
    ASSERT_TRUE(r.Ok()) << r.ToString();
    // One floor per location; only the first location is shown before the first level.
    EXPECT_EQ(scene.FindWithTag("ground").size(), 1u);
    EXPECT_NE(scene.FindObject("Main Camera"), nullptr);
}

}  // namespace rb
