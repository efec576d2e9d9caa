/*
 * Pins down the order in which a scene calls its components' hooks, and how components are looked
 * up. Most lifecycle tests attach probes that write "label.hook" lines to a shared journal, run a
 * few frames, and compare the whole journal, so an extra, missing or misplaced call fails. The
 * journal is often cleared after the setup so that only the calls of interest remain. Later tests
 * use small component classes of their own to check that hooks and lookups work through different
 * forms of inheritance.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "support/Probe.hpp"

namespace rb {
using test::AddProbe;
using test::Journal;
using test::NewJournal;
using test::Probe;

using Lines = std::vector<std::string>;

TEST(Lifecycle, AwakenCreatesAllThenEnablesThenStartsOnFirstFrame) {
    Scene scene;
    Journal j = NewJournal();
    SceneObject& a = scene.CreateObject("a");
    SceneObject& b = scene.CreateObject("b", &a);
    SceneObject& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    AddProbe(a, "a", j);
    AddProbe(b, "b", j);
    Probe& off = AddProbe(a, "off", j);
    off.SetEnabled(false);
    AddProbe(hidden, "h", j);
    EXPECT_TRUE(j->empty()) << "no hook runs while the scene is being built";

    scene.Awaken();
    // Creation finishes for the whole tree before anything is enabled. The disabled component is
    // still created, whereas the inactive object gets no hook at all.
    EXPECT_EQ(*j, (Lines{"a.OnCreate", "off.OnCreate", "b.OnCreate", "a.OnEnable", "b.OnEnable"}));

    j->clear();
    scene.Frame(0.02);
    // Each phase goes through all components, parent before child, before the next phase begins.
    EXPECT_EQ(*j, (Lines{"a.OnStart", "b.OnStart", "a.OnPhysicsStep", "b.OnPhysicsStep",
                         "a.OnFrame", "b.OnFrame"}));

    j->clear();
    hidden.SetActive(true);
    EXPECT_EQ(*j, (Lines{"h.OnCreate", "h.OnEnable"})) << "activation runs its hooks at once";
}

TEST(Lifecycle, ActivatedInsideAnotherHandlerRunsHooksInsideTheCallAndStartsNextFrame) {
    Scene scene;
    Journal j = NewJournal();
    SceneObject& screen = scene.CreateObject("screen");
    SceneObject& panel = scene.CreateObject("panel");
    panel.SetActive(false);
    Probe& driver = AddProbe(screen, "driver", j);
    AddProbe(panel, "panel", j);
    driver.onFrame = [&](Probe&) {
        // Activates the panel once only; later frames leave the journal to the regular hooks.
        if (panel.ActiveSelf()) return;
        j->push_back("before");
        panel.SetActive(true);
        j->push_back("after");
    };
    scene.Awaken();
    scene.Frame(0.02);
    scene.Frame(0.02);
    // The panel's hooks sit between "before" and "after", so they ran inside SetActive. It gets no
    // OnFrame in that frame: its OnStart comes first, in the next one.
    EXPECT_EQ(*j, (Lines{"driver.OnCreate", "driver.OnEnable", "driver.OnStart",
                         "driver.OnPhysicsStep", "driver.OnFrame", "before", "panel.OnCreate",
                         "panel.OnEnable", "after", "panel.OnStart", "driver.OnPhysicsStep",
                         "panel.OnPhysicsStep", "driver.OnFrame", "panel.OnFrame"}));
}

TEST(Lifecycle, ActivatedByALaterComponentsStartItselfStartsNextFrame) {
    Scene scene;
    Journal j = NewJournal();
    SceneObject& early = scene.CreateObject("early");
    SceneObject& late = scene.CreateObject("late");
    early.SetActive(false);
    AddProbe(early, "early", j);
    // Activated in the middle of the first frame's start phase, by a component that comes later in
    // scene order.
    AddProbe(late, "late", j).onStart = [&](Probe&) { early.SetActive(true); };
    // No Awaken call is needed, because the first frame also runs the creation hooks.
    scene.Frame(0.02);
    j->clear();
    scene.Frame(0.02);
    scene.Frame(0.02);
    // Two frames' worth of calls. The early object starts in the first of them and from then on
    // takes its place ahead of the late one.
    EXPECT_EQ(*j, (Lines{"early.OnStart", "early.OnPhysicsStep", "late.OnPhysicsStep",
                         "early.OnFrame", "late.OnFrame", "early.OnPhysicsStep",
                         "late.OnPhysicsStep", "early.OnFrame", "late.OnFrame"}));
}

TEST(Lifecycle, DeactivationDisablesChildrenFirstAndReactivationDoesNotRecreate) {
    Scene scene;
    Journal j = NewJournal();
    SceneObject& root = scene.CreateObject("root");
    SceneObject& child = scene.CreateObject("child", &root);
    AddProbe(root, "root", j);
    AddProbe(child, "child", j);
    scene.Awaken();
    j->clear();
    root.SetActive(false);
    EXPECT_EQ(*j, (Lines{"child.OnDisable", "root.OnDisable"}));
    // The child is inactive only through its parent; its own flag is untouched, which is why it
    // returns together with the root.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    j->clear();
    root.SetActive(true);
    EXPECT_EQ(*j, (Lines{"root.OnEnable", "child.OnEnable"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Scene scene;
    Journal j = NewJournal();
    SceneObject& victim = scene.CreateObject("victim");
    SceneObject& piece = scene.CreateObject("piece", &victim);
    SceneObject& killer = scene.CreateObject("killer");
    AddProbe(victim, "victim", j);
    AddProbe(piece, "piece", j);
    Probe& k = AddProbe(killer, "killer", j);
    Ref<SceneObject> ref(&piece);
    k.onFrame = [&](Probe&) {
        // The frame count already reads 2 during the second frame, so the first one passes
        // undisturbed.
        if (scene.GetClock().FrameCount() != 2) return;
        scene.Destroy(victim);
        // The reference must still hold right after Destroy, as removal waits for the end of the
        // frame.
        j->push_back(ref ? "still there" : "gone");
    };
    scene.Awaken();
    scene.Frame(0.02);
    j->clear();
    scene.Frame(0.02);
    // Everything is disabled first and destroyed afterwards, the child before its parent in both
    // passes.
    EXPECT_EQ(
        *j, (Lines{"victim.OnPhysicsStep", "piece.OnPhysicsStep", "killer.OnPhysicsStep",
                   "victim.OnFrame", "piece.OnFrame", "killer.OnFrame", "still there",
                   "piece.OnDisable", "victim.OnDisable", "piece.OnDestroy", "victim.OnDestroy"}));
    EXPECT_FALSE(ref);
    // Only the killer remains, since the piece went with its parent.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST(Lifecycle, HookFailureIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Scene scene;
    Journal j = NewJournal();
    SceneObject& o = scene.CreateObject("broken");
    Probe& bad = AddProbe(o, "bad", j);
    AddProbe(o, "good", j);
    Ref<SceneObject> missing;
    // Using an empty reference raises an error inside the hook. The probe "good" comes after this
    // one on the same object, so its call shows that the failure stops neither the object nor the
    // frame.
    bad.onFrame = [&](Probe&) { missing->SetActive(false); };
    scene.Frame(0.02);
    EXPECT_EQ(j->back(), "good.OnFrame");
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0], "Probe.OnFrame on 'broken' failed: missing reference");
}

TEST(Lifecycle, DisabledComponentGetsNoFrameButKeepsItsObjectActive) {
    Scene scene;
    Journal j = NewJournal();
    SceneObject& o = scene.CreateObject("o");
    Probe& p = AddProbe(o, "p", j);
    scene.Frame(0.02);
    j->clear();
    p.SetEnabled(false);
    scene.Frame(0.02);
    p.SetEnabled(true);
    scene.Frame(0.02);
    // The frame between the two switches leaves no line, and enabling again does not repeat
    // OnStart.
    EXPECT_EQ(*j, (Lines{"p.OnDisable", "p.OnEnable", "p.OnPhysicsStep", "p.OnFrame"}));
}

/// Components with some of the per-step hooks, each writing "<label>.<hook>" to a shared list.
struct HookLog {
    std::vector<std::string>* lines = nullptr;
    std::string label;
    // The list must be assigned before the first hook runs, as the pointer is used without a
    // check.
    void Write(const char* hook) const { lines->push_back(label + "." + hook); }
};
class StepOnly : public ComponentOf<StepOnly> {
  public:
    static constexpr const char* kTypeName = "StepOnly";
    HookLog log;
    void OnPhysicsStep() override { log.Write("OnPhysicsStep"); }
};
class FrameOnly : public ComponentOf<FrameOnly> {
  public:
    static constexpr const char* kTypeName = "FrameOnly";
    HookLog log;
    void OnFrame() override { log.Write("OnFrame"); }
};
class NoStepHooks : public ComponentOf<NoStepHooks> {
  public:
    static constexpr const char* kTypeName = "NoStepHooks";
    HookLog log;
    void OnStart() override { log.Write("OnStart"); }
};
/// Gets its OnFrame from the base it names in ComponentOf.
class FramedBase : public Component {
  public:
    HookLog log;
    void OnFrame() override { log.Write("OnFrame"); }
};
class OnFramedBase : public ComponentOf<OnFramedBase, FramedBase> {
  public:
    static constexpr const char* kTypeName = "OnFramedBase";
};
/// Adds a hook to a class with none, without a ComponentOf of its own.
class NoStepHooksPlusFrame : public NoStepHooks {
  public:
    void OnFrame() override { log.Write("OnFrame"); }
};
/// Keeps its override private.
class PrivateStep : public ComponentOf<PrivateStep> {
  public:
    static constexpr const char* kTypeName = "PrivateStep";
    HookLog log;

  private:
    void OnPhysicsStep() override { log.Write("OnPhysicsStep"); }
};

TEST(Lifecycle, PerStepHooksRunWhereverAClassGetsItsOverrideFrom) {
    Scene scene;
    // Destroyed before the scene, being declared after it. That works because none of these
    // classes writes from a destroy hook.
    Lines lines;
    SceneObject& o = scene.CreateObject("o");
    // Added first but on the child, so its hook runs after those of the parent's components: the
    // order follows the hierarchy, not the order of adding.
    scene.CreateObject("child", &o).AddComponent<PrivateStep>().log = {&lines, "private"};
    o.AddComponent<StepOnly>().log = {&lines, "step"};
    o.AddComponent<NoStepHooks>().log = {&lines, "none"};
    o.AddComponent<FrameOnly>().log = {&lines, "frame"};
    o.AddComponent<OnFramedBase>().log = {&lines, "base"};
    o.AddComponent<NoStepHooksPlusFrame>().log = {&lines, "sub"};
    scene.Frame(0.02);
    // Drops the first frame, which also holds the OnStart lines of "none" and "sub".
    lines.clear();
    scene.Frame(0.02);
    // "none" must not appear, while "base" and "sub" show that an inherited or later added
    // override is called too.
    EXPECT_EQ(lines, (Lines{"step.OnPhysicsStep", "private.OnPhysicsStep", "frame.OnFrame",
                            "base.OnFrame", "sub.OnFrame"}));
}

/// A manager with a class-wide reference, set when created and cleared when destroyed.
class Manager : public ComponentOf<Manager> {
  public:
    static constexpr const char* kTypeName = "Manager";
    static inline Manager* singletone = nullptr;
    void OnCreate() override { singletone = this; }
    void OnDestroy() override {
        // Clears the reference only if it is still this manager's own, so an older manager that
        // goes last cannot wipe out a newer one.
        if (singletone == this) singletone = nullptr;
    }
};

TEST(Lifecycle, ClassWideReferenceNeverOutlivesItsScene) {
    {
        Scene first;
        first.CreateObject("m").AddComponent<Manager>();
        first.Awaken();
        EXPECT_NE(Manager::singletone, nullptr);
        // Locals are destroyed in reverse order, so the second scene goes first and clears its own
        // reference. The first scene's manager then finds that it is not the one registered and
        // leaves the field alone.
        Scene second;
        Manager& m2 = second.CreateObject("m").AddComponent<Manager>();
        second.Awaken();
        EXPECT_EQ(Manager::singletone, &m2);
    }
    EXPECT_EQ(Manager::singletone, nullptr);
}

TEST(Lookup, FindSkipsInactiveObjectsAndFollowsSceneOrder) {
    Scene scene;
    // Created first, so a search that failed to skip inactive objects would return this one.
    SceneObject& off = scene.CreateObject("off");
    off.AddComponent<Manager>();
    off.SetActive(false);
    SceneObject& a = scene.CreateObject("a");
    Manager& ma = a.AddComponent<Manager>();
    SceneObject& b = scene.CreateObject("b", &a);
    Manager& mb = b.AddComponent<Manager>();
    a.SetTag("Enemy");
    off.SetTag("Enemy");
    EXPECT_EQ(scene.Find<Manager>(), &ma);
    EXPECT_EQ(scene.FindAll<Manager>(), (std::vector<Manager*>{&ma, &mb}));
    EXPECT_EQ(scene.FindAllIncludingInactive<Manager>().size(), 3u);
    EXPECT_EQ(scene.FindWithTag("Enemy"), (std::vector<SceneObject*>{&a}));
    // The path starts at a root object and names one child per step.
    EXPECT_EQ(scene.FindObject("a/b"), &b);
    EXPECT_EQ(scene.FindObject("a/x"), nullptr);
}

/// Plates: a concrete class, a final one with a ComponentOf of its own on top of it, one
/// without (open and final), and an unrelated final class.
class Plate : public ComponentOf<Plate> {
  public:
    static constexpr const char* kTypeName = "Plate";
};
class GoldPlate final : public ComponentOf<GoldPlate, Plate> {
  public:
    static constexpr const char* kTypeName = "GoldPlate";
};
// Declares no kTypeName, so it shares Plate's with IronPlate and that name cannot tell the three
// apart.
class SteelPlate : public Plate {};
class IronPlate final : public Plate {};
class Rivet final : public ComponentOf<Rivet> {
  public:
    static constexpr const char* kTypeName = "Rivet";
};

TEST(Lookup, AComponentIsFoundByItsOwnClassAndByEveryClassItExtends) {
    Scene scene;
    SceneObject& o = scene.CreateObject("o");
    Rivet& rivet = o.AddComponent<Rivet>();
    GoldPlate& gold = o.AddComponent<GoldPlate>();
    SteelPlate& steel = o.AddComponent<SteelPlate>();
    IronPlate& iron = o.AddComponent<IronPlate>();
    EXPECT_EQ(o.GetComponent<Rivet>(), &rivet);
    EXPECT_EQ(o.GetComponent<GoldPlate>(), &gold);
    EXPECT_EQ(o.GetComponent<IronPlate>(), &iron);
    // With several matches the first one added wins, here the gold plate, which is found through
    // its base class.
    EXPECT_EQ(o.GetComponent<Plate>(), &gold);
    EXPECT_EQ(o.GetComponents<Plate>(), (std::vector<Plate*>{&gold, &steel, &iron}));
    EXPECT_EQ(o.GetComponents<Rivet>(), (std::vector<Rivet*>{&rivet}));
    EXPECT_EQ(o.GetLiveComponent<SteelPlate>(), &steel);

    SceneObject& bare = scene.CreateObject("bare");
    // A base or sibling instance must not pass for a derived class: neither of these two is a
    // GoldPlate or an IronPlate.
    bare.AddComponent<Plate>();
    bare.AddComponent<SteelPlate>();
    EXPECT_EQ(bare.GetComponent<GoldPlate>(), nullptr);
    EXPECT_EQ(bare.GetComponent<IronPlate>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Rivet>(), nullptr);
    EXPECT_EQ(scene.FindAll<GoldPlate>(), (std::vector<GoldPlate*>{&gold}));
}

}  // namespace rb
