/*
 * Checks which object a pointer reaches and which events it then hears. The first two tests build
 * overlapping elements and call HitTest directly, without running a frame. The others drive the
 * pointer through UiScene, whose Down, Move and Up each queue one input and run one frame, so
 * events have been delivered when the call returns. What arrived is read from a journal shared
 * with a PointerProbe, or from the events a DragRecorder kept.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/Text.hpp"
#include "platform/ui/UiFixture.hpp"

namespace rb {
using test::PointerProbe;
using test::UiScene;
using Lines = std::vector<std::string>;

namespace {
// Keeps whole events, because PointerProbe writes down only the position, cut to integers, and
// would lose the delta and press position.
struct DragRecorder : ComponentOf<DragRecorder> {
    static constexpr const char* kTypeName = "DragRecorder";
    std::vector<PointerEvent> drags;
    void OnPointerDrag(const PointerEvent& e) override { drags.push_back(e); }
};
}  // namespace

TEST(EventSystem, TopmostElementWins) {
    struct Case {
        const char* name;
        int overlayOrder;
        std::function<void(SceneObject& overlay, SceneObject& front)> change;
        const char* expected;
    };
    // All three elements are centred on the tested point, so order and state alone decide. The
    // cases at -1 put the second canvas below, which is why disabling Front there uncovers Back
    // and not Overlay.
    const Case cases[] = {
        {"higher sort order on top", 1, nullptr, "Overlay"},
        {"lower sort order below", -1, nullptr, "Front"},
        {"equal order: later canvas on top", 0, nullptr, "Overlay"},
        {"inactive skipped", 1, [](SceneObject& o, SceneObject&) { o.SetActive(false); }, "Front"},
        {"not a raycast target skipped", 1,
         [](SceneObject& o, SceneObject&) { o.GetComponent<Image>()->SetRaycastTarget(false); },
         "Front"},
        {"disabled image skipped", -1,
         [](SceneObject&, SceneObject& f) { f.GetComponent<Image>()->SetEnabled(false); }, "Back"},
        {"hidden canvas skipped", 1,
         [](SceneObject& o, SceneObject&) {
             o.Parent()->GetComponent<Canvas>()->SetEnabled(false);
         },
         "Front"},
        {"a caption lets the pointer through", 1,
         [](SceneObject& o, SceneObject&) {
             o.GetComponent<Image>()->SetEnabled(false);
             o.AddComponent<Text>();
         },
         "Front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        ui.Element("Back", nullptr, {0.5f, 0.5f}, {}, {200, 200});
        SceneObject& front = ui.Element("Front", nullptr, {0.5f, 0.5f}, {}, {100, 100});
        SceneObject& top = ui.scene.CreateObject("Top");
        top.AddComponent<Canvas>().sortOrder = c.overlayOrder;
        SceneObject& overlay = ui.Element("Overlay", &top, {0.5f, 0.5f}, {}, {50, 50});
        // An empty std::function throws when called, so the cases without a change must be skipped
        // here.
        if (c.change) c.change(overlay, front);
        SceneObject* hit = ui.events().HitTest(ui.scene, {195, 422});
        // The point is the middle of the 390 x 844 screen.
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Name(), c.expected);
    }
}

TEST(EventSystem, ChildrenLieOverTheirParentAndNothingIsHitOutside) {
    UiScene ui;
    SceneObject& panel = ui.Element("Panel", nullptr, {0.5f, 0.5f}, {}, {300, 300});
    // Anchored to the panel's top left corner at (45, 272), the child is centred at (85, 312) and
    // leaves the panel's own centre uncovered.
    SceneObject& child = ui.Element("Child", &panel, {0, 0}, {40, 40}, {60, 60});
    ui.Element("Later", nullptr, {0, 0}, {30, 30}, {40, 40});
    EXPECT_EQ(ui.events().HitTest(ui.scene, ui.CentreOf(child)), &child);
    EXPECT_EQ(ui.events().HitTest(ui.scene, {195, 422}), &panel);
    EXPECT_EQ(ui.events().HitTest(ui.scene, {389, 843}), nullptr);
    EXPECT_EQ(ui.events().HitTest(ui.scene, {30, 30})->Name(), "Later");
}

TEST(EventSystem, DragAndUpGoToThePressTargetWhereverThePointerIs) {
    UiScene ui;
    SceneObject& stick = ui.Element("Stick", nullptr, {0.5f, 0.5f}, {}, {100, 100});
    auto journal = std::make_shared<std::vector<std::string>>();
    PointerProbe& probe = stick.AddComponent<PointerProbe>();
    probe.label = "stick";
    // The probe writes nothing while its journal is null.
    probe.journal = journal;
    ui.Frame();

    ui.Down({195, 422});
    ui.Frame();  // no movement: no drag
    ui.Move({215, 422});
    ui.Move({380, 30});
    ui.Up({380, 30});
    // The stick covers x 145 to 245 and y 372 to 472, so (380, 30) is well outside it, yet the
    // drag and the up still arrive.
    EXPECT_EQ(*journal, (Lines{"stick.down@195,422", "stick.drag@215,422", "stick.drag@380,30",
                               "stick.up@380,30"}))
        << "released outside: no click";

    journal->clear();
    ui.Down({5, 5});
    ui.Move({195, 422});
    ui.Up({195, 422});
    EXPECT_TRUE(journal->empty()) << "a press that began elsewhere is not the element's";
}

TEST(EventSystem, DragCarriesDeltaAndPressPosition) {
    UiScene ui;
    SceneObject& area = ui.Element("Area", nullptr, {0.5f, 0.5f}, {}, {200, 200});
    DragRecorder& rec = area.AddComponent<DragRecorder>();
    ui.Frame();
    ui.Down({195, 422});
    ui.Move({205, 412});
    ui.Move({215, 432});
    ASSERT_EQ(rec.drags.size(), 2u);
    // Delta counts from the previous event: (205, 412) to (215, 432) is (10, 20), whereas from the
    // press it would be (20, 10).
    EXPECT_EQ(rec.drags[1].delta, (Vec2{10, 20}));
    EXPECT_EQ(rec.drags[1].pressPosition, (Vec2{195, 422}));
}

TEST(EventSystem, WorldPickerNamesA3DObjectWhenNoUiIsHit) {
    UiScene ui;
    ui.Element("Bar", nullptr, {0.5f, 0}, {0, 50}, {390, 100});
    SceneObject& platform = ui.scene.CreateObject("Platform");
    auto journal = std::make_shared<std::vector<std::string>>();
    PointerProbe& probe = platform.AddComponent<PointerProbe>();
    probe.label = "platform";
    probe.journal = journal;
    // The platform has no RectLayout or Image, so it can be reached only through this picker,
    // which names it for points below y = 400.
    ui.events().SetWorldPicker([&](Scene&, Vec2 p) { return p.y > 400 ? &platform : nullptr; });
    ui.Frame();
    ui.Tap(Vec2{100, 50});  // on the bar: the UI wins
    ui.Tap(Vec2{100, 600});
    EXPECT_EQ(*journal,
              (Lines{"platform.down@100,600", "platform.up@100,600", "platform.click@100,600"}));
}

}  // namespace rb
