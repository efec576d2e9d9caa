/*
 * Checks how buttons turn pointer presses into clicks, and what a click then sets off. A UiScene
 * places the buttons and sends the pointer events; a click runs the button's bindings, which name
 * an operation on a target object, and then its code listeners. BindingTarget writes the
 * operations it receives to a journal, so tests can compare their order and arguments. Other
 * checks follow the pressed state, the selected object and the error lines in a LogCapture.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFixture.hpp"

namespace rb {
using test::BindingTarget;
using test::PointerProbe;
using test::UiScene;
using Lines = std::vector<std::string>;

namespace {

// An empty component name addresses the object itself, as the SetActive bindings do; otherwise the
// operation is looked up on the component of that name. Without an argument, the binding carries
// an empty one.
ClickBinding Bind(SceneObject& target, std::string component, std::string op,
                  OperationArg arg = {}) {
    return ClickBinding{&target, std::move(component), std::move(op), std::move(arg)};
}

}  // namespace

TEST(Button, ClickCallsBindingsInOrderThenCodeListeners) {
    UiScene ui;
    SceneObject& managerObject = ui.scene.CreateObject("Manager");
    BindingTarget& target = managerObject.AddComponent<BindingTarget>();
    SceneObject& panel = ui.scene.CreateObject("Panel");
    Button& play = ui.ButtonAt("Play", {0, 0});
    play.AddClickBinding(Bind(managerObject, "BindingTarget", "Hit", 3));
    play.AddClickBinding(Bind(panel, "", "SetActive", false));
    play.AddClickBinding(Bind(managerObject, "BindingTarget", "Note"));
    play.onClick.Subscribe([&] { target.journal->push_back("code"); });
    ui.Frame();

    ui.Tap(play.Owner());
    // SetActive leaves no journal line, so its effect is checked on the panel. One click adds
    // three lines, which makes six after the second.
    EXPECT_EQ(*target.journal, (Lines{"Hit 3", "Note", "code"}));
    EXPECT_FALSE(panel.ActiveSelf());

    ui.Tap(play.Owner());
    EXPECT_EQ(target.journal->size(), 6u) << "every click runs the bindings again";
}

TEST(Button, BrokenBindingsAreErrorLinesAndTheRestStillRun) {
    UiScene ui;
    SceneObject& managerObject = ui.scene.CreateObject("Manager");
    BindingTarget& target = managerObject.AddComponent<BindingTarget>();
    SceneObject& doomed = ui.scene.CreateObject("Doomed");
    Button& b = ui.ButtonAt("Broken", {0, 0});
    // The first seven bindings each fail in a different way and the eighth is good. Its Note in
    // the journal shows that a failure does not end the run.
    b.AddClickBinding(Bind(managerObject, "BindingTarget", "Nope"));
    b.AddClickBinding(Bind(managerObject, "Missing", "Note"));
    b.AddClickBinding(Bind(doomed, "", "SetActive", true));
    // An int is not taken as a bool: 1 is refused rather than read as true.
    b.AddClickBinding(Bind(managerObject, "", "SetActive", 1));
    b.AddClickBinding(Bind(managerObject, "", "Destroy"));
    b.AddClickBinding(Bind(managerObject, "BindingTarget", "Hit", std::string("x")));
    b.AddClickBinding(Bind(managerObject, "BindingTarget", "Fail"));
    b.AddClickBinding(Bind(managerObject, "BindingTarget", "Note"));
    // Destroyed after the binding was added, so the click finds a target that has gone; this gives
    // a line of its own, not a crash.
    ui.scene.Destroy(doomed);
    ui.Frame();

    LogCapture log;
    ui.Tap(b.Owner());
    EXPECT_EQ(*target.journal, (Lines{"Note"}));
    std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 7u);
    // The line names the button by its path, then the binding by its index from 0 and its
    // component and operation, enough to find it in a scene.
    EXPECT_EQ(errors[0],
              "Button on 'Canvas/Broken': click binding 0 (BindingTarget.Nope): BindingTarget has "
              "no operation 'Nope'");
    EXPECT_NE(errors[1].find("no Missing on 'Manager'"), std::string::npos);
    EXPECT_NE(errors[2].find("target object is missing"), std::string::npos);
    EXPECT_NE(errors[3].find("SetActive needs a bool"), std::string::npos);
    EXPECT_NE(errors[4].find("no operation 'Destroy'"), std::string::npos);
    EXPECT_NE(errors[5].find("wrong kind"), std::string::npos);
    EXPECT_NE(errors[6].find("boom"), std::string::npos);
}

TEST(Button, WithoutARegistryABindingIsAnErrorLine) {
    UiScene ui;
    // Without a registry the component's operation cannot be called, even though the target and
    // its component exist.
    ui.scene.SetRegistry(nullptr);
    SceneObject& managerObject = ui.scene.CreateObject("Manager");
    BindingTarget& target = managerObject.AddComponent<BindingTarget>();
    Button& b = ui.ButtonAt("B", {0, 0});
    b.AddClickBinding(Bind(managerObject, "BindingTarget", "Note"));
    ui.Frame();
    LogCapture log;
    ui.Tap(b.Owner());
    EXPECT_TRUE(target.journal->empty());
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
}

TEST(Button, LockedButtonIgnoresPressesButStillBlocksThePointer) {
    UiScene ui;
    SceneObject& managerObject = ui.scene.CreateObject("Manager");
    BindingTarget& target = managerObject.AddComponent<BindingTarget>();
    // Under is 300 by 300 around the same centre as Locked, so a press that fell through Locked
    // would reach it and write Hit 1. Open sits 300 away, beyond Under's half height of 150.
    Button& under = ui.ButtonAt("Under", {0, 0}, {300, 300});
    under.AddClickBinding(Bind(managerObject, "BindingTarget", "Hit", 1));
    Button& open = ui.ButtonAt("Open", {0, 300});
    Button& locked = ui.ButtonAt("Locked", {0, 0});
    locked.SetInteractable(false);
    locked.AddClickBinding(Bind(managerObject, "BindingTarget", "Hit", 2));
    int codeClicks = 0;
    locked.onClick.Subscribe([&] { ++codeClicks; });
    auto journal = std::make_shared<std::vector<std::string>>();
    PointerProbe& card = locked.Owner().AddComponent<PointerProbe>();
    card.label = "card";
    card.journal = journal;
    ui.Frame();

    // Selects another button first, so that a locked press which changed or cleared the selection
    // would show up below.
    ui.Tap(open.Owner());
    ASSERT_EQ(ui.events().SelectedObject(), &open.Owner());

    Vec2 p = ui.CentreOf(locked.Owner());
    ui.Down(p);
    EXPECT_FALSE(locked.IsPressed());
    EXPECT_EQ(locked.GetState(), Button::State::Disabled);
    ui.Up(p);
    EXPECT_TRUE(target.journal->empty()) << "neither the locked button nor the one under it";
    EXPECT_EQ(codeClicks, 0);
    EXPECT_EQ(ui.events().SelectedObject(), &open.Owner()) << "selection unchanged";
    EXPECT_EQ(*journal, (Lines{"card.down@195,422", "card.up@195,422", "card.click@195,422"}))
        << "the card's own component still hears the pointer and checks the lock itself";

    locked.SetInteractable(true);
    ui.Tap(p);
    // Hit 2 alone: the earlier presses were not kept for later, and Under stays covered once the
    // button is unlocked.
    EXPECT_EQ(*target.journal, (Lines{"Hit 2"}));
    EXPECT_EQ(codeClicks, 1);
}

TEST(Button, ClickNeedsPressAndReleaseOnTheSameButton) {
    UiScene ui;
    Button& a = ui.ButtonAt("A", {0, -100});
    Button& b = ui.ButtonAt("B", {0, 100});
    int clicksA = 0, clicksB = 0;
    a.onClick.Subscribe([&] { ++clicksA; });
    b.onClick.Subscribe([&] { ++clicksB; });
    ui.Frame();

    ui.Down(ui.CentreOf(a.Owner()));
    EXPECT_TRUE(a.IsPressed());
    EXPECT_EQ(a.GetState(), Button::State::Pressed);
    ui.Move(ui.CentreOf(b.Owner()));
    // The release happens over B but also ends A's press. Neither clicks, as A was not released on
    // and B was not pressed.
    ui.Up(ui.CentreOf(b.Owner()));
    EXPECT_EQ(clicksA + clicksB, 0) << "slid from A to B";
    EXPECT_FALSE(a.IsPressed()) << "A still learns that its press ended";
    EXPECT_EQ(a.GetState(), Button::State::Normal);

    ui.Down(ui.CentreOf(a.Owner()));
    ui.Move(ui.CentreOf(b.Owner()));
    // The return point is 10 and 5 off the centre, so coming back anywhere on A is enough and the
    // exact press point is not needed.
    ui.Move(ui.CentreOf(a.Owner()) + Vec2{10, 5});
    ui.Up(ui.CentreOf(a.Owner()) + Vec2{10, 5});
    EXPECT_EQ(clicksA, 1) << "slid away and back";
    EXPECT_EQ(clicksB, 0);
}

TEST(Button, SelectedObjectIsTheButtonLastPressed) {
    UiScene ui;
    SceneObject& managerObject = ui.scene.CreateObject("Manager");
    BindingTarget& target = managerObject.AddComponent<BindingTarget>();
    // Each button gets a tag different from its name where it matters: the steps below check the
    // selection by name, while ReadSelected journals the tag, as with Saw and Jainsaw.
    auto offer = [&](const std::string& name, const std::string& tag, Vec2 at) -> Button& {
        Button& b = ui.ButtonAt(name, at);
        b.Owner().SetTag(tag);
        b.AddClickBinding(Bind(managerObject, "BindingTarget", "ReadSelected"));
        return b;
    };
    Button& saw = offer("Saw", "Jainsaw", {0, -200});
    Button& fury = offer("Fury", "Fury", {0, 0});
    Button& locked = offer("Locked", "Hammer", {0, 200});
    locked.SetInteractable(false);
    SceneObject& plain = ui.Element("Backdrop", nullptr, {0.5f, 0.5f}, {0, 350}, {390, 100});
    ui.Frame();
    EXPECT_EQ(ui.events().SelectedObject(), nullptr);

    struct Step {
        SceneObject* press;  // nullptr: empty screen
        const char* selectedName;
    };
    // Fury is selected before the empty screen, the locked button and the backdrop are tapped, so
    // a tap that wrongly cleared or moved the selection would be seen. Saw comes last to show that
    // it can still change.
    const Step steps[] = {
        {&saw.Owner(), "Saw"},     {&fury.Owner(), "Fury"}, {nullptr, "Fury"},
        {&locked.Owner(), "Fury"}, {&plain, "Fury"},        {&saw.Owner(), "Saw"},
    };
    for (const Step& s : steps) {
        ui.Tap(s.press ? ui.CentreOf(*s.press) : Vec2{5, 5});
        ASSERT_NE(ui.events().SelectedObject(), nullptr);
        EXPECT_EQ(ui.events().SelectedObject()->Name(), s.selectedName);
    }
    // Six taps give three lines, since only the taps on Saw, Fury and Saw again are clicks. The
    // selection is set before the bindings run, otherwise the first line could not read Jainsaw.
    EXPECT_EQ(*target.journal, (Lines{"selected Jainsaw", "selected Fury", "selected Jainsaw"}))
        << "a click's bindings read the button just pressed";

    ui.scene.Destroy(saw.Owner());
    ui.Frame();
    EXPECT_EQ(ui.events().SelectedObject(), nullptr) << "a destroyed selection reads null";
}

TEST(Button, CaptionAndIconInsideAButtonPressIt) {
    UiScene ui;
    Button& b = ui.ButtonAt("Get", {0, 0}, {200, 80});
    SceneObject& icon = ui.Element("Icon", &b.Owner(), {0.1f, 0.5f}, {}, {40, 40});
    SceneObject& caption = ui.Element("Caption", &b.Owner(), {0.5f, 0.5f}, {}, {120, 60});
    // Makes the text itself take the pointer, so the tap lands on the caption rather than on the
    // button behind it.
    caption.AddComponent<Text>().SetRaycastTarget(true);
    int clicks = 0;
    b.onClick.Subscribe([&] { ++clicks; });
    ui.Frame();
    // Confirms that the icon is what the pointer hits, so the click counted below must have been
    // passed up to its parent button.
    ASSERT_EQ(ui.events().HitTest(ui.scene, ui.CentreOf(icon)), &icon);
    ui.Tap(icon);
    ui.Tap(caption);
    EXPECT_EQ(clicks, 2);
}

TEST(Button, HiddenOrDisabledButtonDoesNotClick) {
    UiScene ui;
    Button& b = ui.ButtonAt("B", {0, 0});
    int clicks = 0;
    b.onClick.Subscribe([&] { ++clicks; });
    ui.Frame();
    // Taken once while the button is shown, then used for each tap, so that only the button's
    // state differs between them.
    Vec2 p = ui.CentreOf(b.Owner());
    b.SetEnabled(false);
    b.Owner().GetComponent<Image>()->SetEnabled(false);
    ui.Tap(p);
    b.SetEnabled(true);
    b.Owner().GetComponent<Image>()->SetEnabled(true);
    b.Owner().SetActive(false);
    ui.Tap(p);
    // Click called from code skips the pointer and its hit test, yet an inactive button still
    // ignores it.
    b.Click();
    EXPECT_EQ(clicks, 0);
    b.Owner().SetActive(true);
    // The same point clicks once the object is active again, which shows that the earlier taps
    // were aimed correctly.
    ui.Tap(p);
    EXPECT_EQ(clicks, 1);
}

}  // namespace rb
