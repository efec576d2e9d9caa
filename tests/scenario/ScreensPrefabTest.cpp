/*
 * Loads the UI screen prefabs, one at a time and together through the screens scene, and checks
 * that they load with the expected errors, run frames and fit together. Each test builds a fresh
 * scene, while the loads share one component registry made on first use. Several tests compare
 * lists and child positions that components read by index, so reordering a list or a child in the
 * data can fail here though the file still loads. A test that depends on progress writes it to the
 * store before loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/EnableElements.hpp"
#include "ads/PunchesElementsEnable.hpp"
#include "flow/FillImage.hpp"
#include "flow/WinElements.hpp"
#include "game/GameRegistry.hpp"
#include "platform/EngineRegistry.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/sceneio/SceneLoader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"
#include "support/GameFixture.hpp"

namespace rb {
namespace {

const std::filesystem::path kPrefabs = std::filesystem::path(RAGBOTS_ASSET_DIR) / "prefabs";
// The scene is found beside this source file through __FILE__, while the prefabs come from the
// asset directory, so the source tree must still be where it was compiled.
const std::filesystem::path kScreensScene =
    std::filesystem::path(__FILE__).parent_path() / "data" / "screens.json";

// The registry is filled inside a lambda so that it can be const, and the function-local static
// makes later calls reuse it. Both engine and game components go in, as the prefabs mix the two.
const ComponentRegistry& GameRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterEngineComponents(r);
        RegisterGameComponents(r);
        return r;
    }();
    return registry;
}

// The name comes without its extension: "ui_punch" loads prefabs/ui_punch.json. Errors are
// returned in the result rather than checked here, because one test expects an error.
LoadResult LoadPrefab(const std::string& name, Scene& scene) {
    return SceneLoader(GameRegistry())
        .LoadFile(kPrefabs / (name + ".json"), scene, FileKind::Prefab);
}

// The screens scene: every screen prefab instantiated with the overrides it needs.
LoadResult LoadScreens(Scene& scene) {
    // The scene file lies outside the asset directory, so the loader is told the asset root
    // explicitly.
    LoadOptions options;
    options.assetRoot = RAGBOTS_ASSET_DIR;
    return SceneLoader(GameRegistry(), options).LoadFile(kScreensScene, scene);
}

// A null reference becomes "<null>" instead of being skipped, so the result keeps the list's
// length and order and a failed comparison shows which position is empty.
std::vector<std::string> Tags(const std::vector<Ref<SceneObject>>& objects) {
    std::vector<std::string> tags;
    for (const Ref<SceneObject>& o : objects) tags.push_back(o ? o->Tag() : "<null>");
    return tags;
}

// Throws instead of returning null, so callers can use the reference at once; the exception fails
// the test and names the path.
SceneObject& Object(Scene& scene, std::string_view path) {
    SceneObject* o = scene.FindObject(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
}

// The parameter is a prefab name as LoadPrefab takes it.
class SelfContainedPrefab : public testing::TestWithParam<const char*> {};

TEST_P(SelfContainedPrefab, LoadsWithTheGameRegistryAndRunsFrames) {
    test::GameFixture fx;
    LoadResult r = LoadPrefab(GetParam(), fx.GetScene());
    ASSERT_TRUE(r.Ok()) << r.ToString();
    fx.Run(0.5);
}

// ui_end is left out because on its own it does not load without errors; the next test covers it.
INSTANTIATE_TEST_SUITE_P(ScreenPrefabs, SelfContainedPrefab,
                         testing::Values("ui_assembly", "ui_punch", "ui_fight", "ui_health"));

// Exactly one error is required, so a second broken reference cannot hide behind the known one,
// and the text check ties that error to the joystick field.
TEST(ScreensPrefab, EndScreenAloneNamesOnlyItsJoystickReference) {
    Scene scene;
    LoadResult r = LoadPrefab("ui_end", scene);
    ASSERT_EQ(r.errors.size(), 1u) << r.ToString();
    EXPECT_NE(r.ToString().find("'joystick'"), std::string::npos) << r.ToString();
}

// Ok() here also means that the joystick reference, an error when ui_end is loaded alone, is
// resolved within the whole scene.
TEST(ScreensPrefab, ScreensSceneLoadsAndRuns) {
    test::GameFixture fx;
    LoadResult r = LoadScreens(fx.GetScene());
    ASSERT_TRUE(r.Ok()) << r.ToString();
    fx.Run(0.5);
}

// Every element of every canvas, shown or hidden, lies on the screen in portrait and landscape.
TEST(ScreensPrefab, LayoutsStayOnScreen) {
    // 780x1688 is 390x844 doubled: the same shape with twice the pixels each way, which shows up
    // sizes that do not scale.
    const Vec2 screens[] = {{390, 844}, {1280, 720}, {780, 1688}};
    for (Vec2 screen : screens) {
        // A new scene for each size keeps one size's placement from carrying over to the next.
        test::GameFixture fx;
        Scene& scene = fx.GetScene();
        ASSERT_TRUE(LoadScreens(scene).Ok());
        // No frame is run, so the canvases are placed by hand, inactive ones too, since hidden
        // elements are checked below.
        for (Canvas* canvas : scene.FindAllIncludingInactive<Canvas>()) {
            RectLayout::PlaceSubtree(canvas->Owner(), screen);
        }
        int checked = 0;
        for (RectLayout* layout : scene.FindAllIncludingInactive<RectLayout>()) {
            const UiRect rect = layout->ScreenRect(screen);
            const std::string what = layout->Owner().Path() + " on " +
                                     std::to_string(int(screen.x)) + "x" +
                                     std::to_string(int(screen.y));
            // Half a pixel is allowed for float rounding: on a 390 wide screen a right edge at
            // 390.4 passes and one at 391 fails.
            EXPECT_GE(rect.x, -0.5f) << what;
            EXPECT_GE(rect.y, -0.5f) << what;
            EXPECT_LE(rect.x + rect.width, screen.x + 0.5f) << what;
            EXPECT_LE(rect.y + rect.height, screen.y + 0.5f) << what;
            ++checked;
        }
        // Without this a scene that yielded no layouts would pass with nothing checked.
        EXPECT_GT(checked, 50);
    }
}

// The victory screen's by-level items and the assembly screen's by-level cards are two lists
// that must agree: item i is offered after level i, card i is unlocked once level i is won.
TEST(ScreensPrefab, ByLevelUnlocksMatchTheLockedCards) {
    test::GameFixture fx;
    Scene& scene = fx.GetScene();
    ASSERT_TRUE(LoadScreens(scene).Ok());
    auto* win = scene.FindAllIncludingInactive<WinElements>().at(0);
    auto* offers = scene.FindAllIncludingInactive<EnableElements>().at(0);
    // The tags are compared in order, so a swap in one list fails. The next check fixes the order
    // itself, which two lists changed alike would not reveal.
    EXPECT_EQ(Tags(win->winObjects), Tags(offers->parts));
    EXPECT_EQ(Tags(win->winObjects),
              (std::vector<std::string>{"Hammer", "Spring", "Sabel", "Rolic"}));
    // Cards not won by levels are the starting parts: pressable. The won ones start locked.
    const struct {
        const char* path;
        bool pressable;
    } cards[] = {
        {"AssemblyScreen/AssemblyCanvas/CardLine/ArmLine/Row/CardJainsaw", true},
        {"AssemblyScreen/AssemblyCanvas/CardLine/ArmLine/Row/CardHammer", false},
        {"AssemblyScreen/AssemblyCanvas/CardLine/ArmLine/Row/CardSabel", false},
        {"AssemblyScreen/AssemblyCanvas/CardLine/LegLine/Row/CardTurbine", true},
        {"AssemblyScreen/AssemblyCanvas/CardLine/LegLine/Row/CardSpring", false},
        {"AssemblyScreen/AssemblyCanvas/CardLine/LegLine/Row/CardRolic", false},
    };
    for (const auto& c : cards) {
        SceneObject& card = Object(scene, c.path);
        ASSERT_NE(card.GetComponent<Button>(), nullptr) << c.path;
        EXPECT_EQ(card.GetComponent<Button>()->IsInteractable(), c.pressable) << c.path;
        // Ties the tag to the object found by path: CardHammer must carry the tag Hammer, the same
        // word the two lists are compared by.
        EXPECT_EQ("Card" + card.Tag(), card.Name()) << c.path;
    }
    ASSERT_EQ(win->imageObjects.size(), 8u);
    for (const Ref<SceneObject>& item : win->imageObjects) {
        ASSERT_NE(item->GetComponent<FillImage>(), nullptr) << item->Path();
        // Child 1 is fetched by position below, so the count is asserted first.
        ASSERT_GE(item->GetTransform().ChildCount(), 2u);
        EXPECT_NE(item->GetTransform().Child(1).GetComponent<Image>(), nullptr) << item->Path();
        EXPECT_FALSE(item->ActiveSelf()) << item->Path();
    }
}

// Two won levels: the first two by-level cards get a watch-ad button centred on them.
TEST(ScreensPrefab, WonLevelsCoverTheirCardsWithWatchAdButtons) {
    test::GameFixture fx;
    // Written before the scene loads, so the components find the level whenever they first read
    // it.
    fx.prefs.WriteInt("LevelNumber", 2);
    Scene& scene = fx.GetScene();
    ASSERT_TRUE(LoadScreens(scene).Ok());
    fx.Frame();
    auto* offers = scene.FindAll<EnableElements>().at(0);
    // Level 2 gives two buttons, for Hammer and Spring, the first two entries of parts; button i
    // belongs to part i.
    ASSERT_EQ(offers->adBtns.size(), 2u);
    const Vec2 screen{390, 844};
    for (std::size_t i = 0; i < 2; ++i) {
        SceneObject& adBtn = *offers->adBtns[i];
        SceneObject& card = *offers->parts[i];
        EXPECT_EQ(adBtn.Parent(), &card);
        EXPECT_EQ(adBtn.Tag(), card.Tag());
        const UiRect a = adBtn.GetComponent<RectLayout>()->ScreenRect(screen);
        const UiRect c = card.GetComponent<RectLayout>()->ScreenRect(screen);
        // Centres are compared, not edges, so the button may differ in size from its card.
        EXPECT_NEAR(a.x + a.width / 2, c.x + c.width / 2, 0.5f) << card.Path();
        EXPECT_NEAR(a.y + a.height / 2, c.y + c.height / 2, 0.5f) << card.Path();
    }
}

TEST(ScreensPrefab, PunchPanelHasItsOfferPanelSlotsAndButtonsInPlace) {
    test::GameFixture fx;
    Scene& scene = fx.GetScene();
    ASSERT_TRUE(LoadScreens(scene).Ok());
    SceneObject& panel = Object(scene, "PunchPanel");
    auto* punches = panel.GetComponent<PunchesElementsEnable>();
    ASSERT_NE(punches, nullptr);
    const Transform& t = panel.GetTransform();
    // The panel's children are laid out by position: the offer panel at 0, then the three style
    // slots at 1 to 3.
    EXPECT_EQ(punches->punchGetScreen.Get(), &t.Child(0));
    EXPECT_FALSE(t.Child(0).ActiveSelf());
    const char* styles[] = {"Fury", "Robot", "Zombie"};
    for (int i = 0; i < 3; ++i) {
        // The offset of one skips the offer panel, so Fury (i = 0) is child 1 and Zombie (i = 2)
        // is child 3.
        SceneObject& slot = t.Child(i + 1);
        EXPECT_EQ(slot.Name(), styles[i]);
        ASSERT_NE(slot.GetComponent<Button>(), nullptr);
        EXPECT_FALSE(slot.GetComponent<Button>()->IsInteractable());
        // The slot's picture is child 0 and its text child 2, so at least three children must
        // exist before they are fetched.
        ASSERT_GE(slot.GetTransform().ChildCount(), 3u);
        EXPECT_NE(slot.GetTransform().Child(0).GetComponent<Image>(), nullptr);
        EXPECT_NE(slot.GetTransform().Child(2).GetComponent<Text>(), nullptr);
        SceneObject& btn = *punches->btns.at(i);
        EXPECT_EQ(btn.Name(), std::string(styles[i]) + "Btn");
        EXPECT_FALSE(btn.ActiveSelf());
        const auto& kids = t.Children();
        // Position 4 is the first after the offer panel and the slots; a button placed earlier
        // would push the slots off their indices.
        EXPECT_GE(std::find(kids.begin(), kids.end(), &btn) - kids.begin(), 4);
    }
}

}  // namespace
}  // namespace rb
