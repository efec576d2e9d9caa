/*
 * Checks the parts around the end screen one by one: the delayed control, the meter manager's
 * class-wide pointer, the registered types and operations, and the rules on scene fields. The
 * first two need a running scene, so their tests drive a GameFixture through frames and simulated
 * seconds. The field rules need no scene: RuleRecorder is passed to VisitFields and turns each
 * visited field into a short text. The finished map is compared whole, so a field that is added,
 * dropped or given another rule fails the test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "flow/EndScreenRegistry.hpp"
#include "flow/FillImage.hpp"
#include "flow/FillImageManager.hpp"
#include "flow/NoThanksAppear.hpp"
#include "flow/WinElements.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

using test::GameFixture;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class NoThanksAppearTest : public ::testing::Test {
  protected:
    // The control is a child of the panel, so its own active flag and its visibility in the
    // hierarchy can differ, and the tests check both. Both objects are hidden before the frame
    // runs, so each test starts from a settled scene and does the showing itself.
    NoThanksAppearTest() {
        panel = &fx.CreateObject("OfferPanel");
        noThanks = &fx.CreateObject("NoThanks", panel);
        panel->AddComponent<NoThanksAppear>().noThanks = noThanks;
        noThanks->SetActive(false);
        panel->SetActive(false);
        fx.Frame();
    }

    GameFixture fx;
    SceneObject* panel = nullptr;
    SceneObject* noThanks = nullptr;
};

TEST_F(NoThanksAppearTest, TheControlShowsTwoSecondsAfterThePanel) {
    panel->SetActive(true);
    // 1.9 s stops just short of the 2 s delay; the further 0.1 s reaches it.
    fx.Run(1.9);
    EXPECT_FALSE(noThanks->ActiveSelf());
    fx.Run(0.1);
    EXPECT_TRUE(noThanks->ActiveInHierarchy());

    panel->SetActive(false);
    EXPECT_FALSE(noThanks->ActiveSelf());
}

TEST_F(NoThanksAppearTest, HidingThePanelHidesTheControlButLeavesThePendingCall) {
    panel->SetActive(true);
    fx.Run(1);
    panel->SetActive(false);
    EXPECT_FALSE(noThanks->ActiveSelf());

    // The call scheduled by that showing still runs, 2 s after it, and shows the control.
    fx.Run(0.9);
    // 1 s shown plus 0.9 s hidden makes 1.9 s since the showing, so the call is not due yet.
    EXPECT_FALSE(noThanks->ActiveSelf());
    fx.Run(0.1);
    // At 2 s the control's own flag turns on, but its parent is still inactive, so nothing is
    // visible in the hierarchy.
    EXPECT_TRUE(noThanks->ActiveSelf());
    EXPECT_FALSE(noThanks->ActiveInHierarchy());
}

TEST(FillImageManagerTest, HoldsTheScenesManagerWhileItLives) {
    GameFixture fx;
    SceneObject& holder = fx.CreateObject("Meters");
    FillImageManager& manager = holder.AddComponent<FillImageManager>();
    fx.Frame();
    EXPECT_EQ(FillImageManager::singletone, &manager);
    fx.GetScene().Destroy(holder);
    // The pointer is read only after another frame, so the test does not demand that Destroy
    // clears it at once.
    fx.Frame();
    EXPECT_EQ(FillImageManager::singletone, nullptr);
}

/// Records each scene field's name with what it demands.
class RuleRecorder final : public FieldVisitor {
  public:
    std::map<std::string, std::string> rules;

    // The overloads for plain values ignore the value and its type, so a bool and a colour both
    // become "value"; only the name and the rule are compared.
    void Value(const char* n, bool&, const FieldRule& r) override { Note(n, r); }
    void Value(const char* n, int&, const FieldRule& r) override { Note(n, r); }
    void Value(const char* n, float&, const FieldRule& r) override { Note(n, r); }
    void Value(const char* n, std::string&, const FieldRule& r) override { Note(n, r); }
    void Value(const char* n, Vec3&, const FieldRule& r) override { Note(n, r); }
    void Value(const char* n, Color&, const FieldRule& r) override { Note(n, r); }
    void Value(const char* n, Quat&, const FieldRule& r) override { Note(n, r); }
    void Value(const char* n, ClickBinding&, const FieldRule& r) override { Note(n, r); }
    // A reference is noted by its type's name instead of a general word, which lets the tests tell
    // a Text field from a SceneObject field.
    void Reference(const char* n, RefBase&, const RefType& t, const FieldRule& r) override {
        Note(n, r, t.typeName);
    }
    void List(const char* n, ListField&, const FieldRule& r) override { Note(n, r, "list"); }

  private:
    // The parts are appended in a fixed order, and a rule that is not set adds nothing. A list
    // with minCount 8 and noNullElements gives "list min 8 no null"; an optional reference gives
    // its type name alone.
    void Note(const char* name, const FieldRule& r, std::string kind = "value") {
        std::string text = kind;
        if (r.required) text += " required";
        if (r.minCount) text += " min " + std::to_string(r.minCount);
        if (r.noNullElements) text += " no null";
        rules[name] = text;
    }
};

TEST(EndScreenRegistryTest, ScenesCanMakeTheComponentsAndBindTheResults) {
    ComponentRegistry registry;
    RegisterEndScreenComponents(registry);
    for (const char* type : {WinElements::kTypeName, FillImage::kTypeName,
                             FillImageManager::kTypeName, NoThanksAppear::kTypeName})
        EXPECT_TRUE(registry.Has(type)) << type;
    ComponentRegistry::ArgKind kind{};
    for (const char* op : {"VictoryText", "FailedText"}) {
        // A failed lookup ends the test here, so the kind is compared only after a lookup that
        // succeeded.
        ASSERT_TRUE(registry.FindOperation(WinElements::kTypeName, op, &kind)) << op;
        EXPECT_EQ(kind, ComponentRegistry::ArgKind::None);
    }
}

TEST(EndScreenRegistryTest, TheScreenDemandsWhatItIndexesAndShows) {
    WinElements win;
    RuleRecorder screen;
    win.VisitFields(screen);
    const std::map<std::string, std::string> expected = {
        {"resultPanel", "Text required"},
        {"winObjects", "list no null"},
        {"imageObjects", "list min 8 no null"},
        {"joystick", "SceneObject required"},
        {"winEmoji", "SceneObject required"},
        {"looseEmoji", "SceneObject required"},
        {"sabers", "list no null"},
        {"_youUnlock", "SceneObject required"},
        {"_get", "SceneObject required"},
        {"_next", "SceneObject required"},
        {"conf", "list no null"},
    };
    EXPECT_EQ(screen.rules, expected);

    FillImage meter;
    RuleRecorder meterFields;
    meter.VisitFields(meterFields);
    // nextCaption carries no "required", so a scene may leave it unset.
    EXPECT_EQ(meterFields.rules, (std::map<std::string, std::string>{
                                     {"temp", "value"}, {"nextCaption", "SceneObject"}}));

    NoThanksAppear noThanks;
    RuleRecorder noThanksFields;
    noThanks.VisitFields(noThanksFields);
    EXPECT_EQ(noThanksFields.rules,
              (std::map<std::string, std::string>{{"noThanks", "SceneObject required"}}));
}

}  // namespace
}  // namespace rb
