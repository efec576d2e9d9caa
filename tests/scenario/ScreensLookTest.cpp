// What a person sees on the screens around the fights, reached with a finger: the punch screen
// opened from the assembly screen reads as a screen of its own, with the robot punching in view,
// and the assembly comes back as it was; the first screen shows one pointing hand; the unlock
// meter says which item it fills and whether this victory wins it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/ScenePaths.hpp"
#include "game/ScreenSight.hpp"
#include "gfx/UiPainter.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiDrawList.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/Person.hpp"

namespace rb {
namespace {

using test::Person;

constexpr const char* kAssembly = "AssemblyScreen/AssemblyCanvas/";
// What the assembly screen shows a newcomer, none of which belongs on the punch screen.
const std::vector<std::string> kAssemblyLooks = {"Tutorial/Overlay/Hint",
                                                 "Tutorial/Hand",
                                                 "CardLine/ArmLine/Row/CardJainsaw/NewLabel",
                                                 "CardLine/ArmLine/Row/CardJainsaw",
                                                 "PunchesBtn",
                                                 "Header/LevelCaption"};

// True when the renderer draws the element this frame (its canvas is drawn and it is listed).
bool Drawn(Scene& scene, SceneObject* element) {
    const std::vector<UiDrawItem> items =
        UiDrawList::Build(scene, scene.System<Input>().ScreenSize());
    return std::any_of(items.begin(), items.end(),
                       [&](const UiDrawItem& i) { return i.object == element; });
}

// The screen box round the player's robot as drawn through the main camera.
std::optional<UiRect> RobotBox(Scene& scene) {
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (MeshRenderer* r : scene.FindAll<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled() || r->Owner().Path().rfind("PlayerRobot/Body/", 0) != 0)
            continue;
        const std::optional<UiRect> b = sight::ProjectedBounds(scene, r->Owner());
        if (!b) return std::nullopt;
        x0 = std::min(x0, b->Left());
        y0 = std::min(y0, b->Top());
        x1 = std::max(x1, b->Right());
        y1 = std::max(y1, b->Bottom());
    }
    if (x0 > x1) return std::nullopt;
    return UiRect{x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const UiRect& a, const UiRect& b) {
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() &&
           b.Top() < a.Bottom();
}

// Elements drawn with an icon glyph (the painter picks one from the sprite's name) that take
// more than a sixth of the screen: a glyph that size is a ghost over the picture, not a sign.
std::string HugeIcons(Scene& scene) {
    const Vec2 screen = scene.System<Input>().ScreenSize();
    std::string found;
    for (const UiDrawItem& i : UiDrawList::Build(scene, screen))
        if (i.image && i.image->FillMethod() == Image::Fill::None &&
            UiPainter::IconFor(i.image->Sprite()) != 0 &&
            i.rect.width * i.rect.height > screen.x * screen.y / 6)
            found += i.object->Path() + " ";
    return found;
}

TEST(PunchScreen, ShowsOnlyItsOwnControlsBesideThePunchingRobotAndGivesTheAssemblyBack) {
    test::ShippedGame g;
    Scene& scene = g.GetScene();
    scene.System<Input>().SetScreenSize(390, 844);
    Person person(*g.game);
    person.Wait(0.5);
    auto at = [&](const std::string& path) { return &g.Object(path); };
    for (const std::string& look : kAssemblyLooks)
        ASSERT_TRUE(Drawn(scene, at(kAssembly + look))) << look << " on the first screen";
    // The tutorial's one hand points at the card; nothing else draws a hand over the robot.
    EXPECT_EQ(HugeIcons(scene), "") << "on the first screen";
    const Vec2 card =
        Person::Where(at(std::string(kAssembly) + "CardLine/ArmLine/Row/CardJainsaw"));

    person.Tap(at(std::string(kAssembly) + "PunchesBtn"));
    person.Wait(0.5);
    ASSERT_TRUE(at("PunchPanel")->ActiveInHierarchy());
    for (const char* own : {"PunchPanel/Fury", "PunchPanel/Robot", "PunchPanel/Zombie",
                            "PunchPanel/Title", "PunchPanel/CloseBtn"})
        EXPECT_TRUE(Drawn(scene, at(own))) << own;
    for (const std::string& look : kAssemblyLooks)
        EXPECT_FALSE(Drawn(scene, at(kAssembly + look))) << look << " shows on the punch screen";
    EXPECT_EQ(HugeIcons(scene), "") << "on the punch screen";

    // The robot punching in place is what the screen shows off: nothing of the panel covers it.
    const std::optional<UiRect> robot = RobotBox(scene);
    ASSERT_TRUE(robot.has_value()) << "the robot is in view";
    for (const char* own : {"PunchPanel/Fury", "PunchPanel/Robot", "PunchPanel/Zombie",
                            "PunchPanel/Fury/Unlock", "PunchPanel/Title", "PunchPanel/CloseBtn"}) {
        const std::optional<UiRect> r = sight::RectOf(at(own));
        ASSERT_TRUE(r.has_value()) << own;
        EXPECT_FALSE(Overlap(*robot, *r)) << own << " covers the robot";
    }

    // A tap where the hidden card lies fits nothing.
    person.TapAt(card);
    person.Wait(0.3);
    const char* armSlot = scene_paths::kArmSlots[0];
    auto fitted = [&] {
        for (SceneObject* v : at(armSlot)->GetTransform().Children())
            if (v->ActiveSelf()) return true;
        return false;
    };
    EXPECT_FALSE(fitted()) << "a part was fitted from behind the punch screen";
    EXPECT_TRUE(at("PunchPanel")->ActiveInHierarchy());

    person.Tap(at("PunchPanel/CloseBtn"));
    person.Wait(0.3);
    EXPECT_FALSE(at("PunchPanel")->ActiveInHierarchy());
    for (const std::string& look : kAssemblyLooks)
        EXPECT_TRUE(Drawn(scene, at(kAssembly + look))) << look << " is back";
    person.TapAt(card);
    person.Wait(0.3);
    EXPECT_TRUE(fitted()) << "the card fits its part again";
}

// After the by-level parts, a victory fills the unlock meter of the next item: the card names
// that item under its meter, as it names a whole item won, and says over it what the meter is
// for: "Next unlock" while it is short of full, "You unlock" on the showing that fills it.
TEST(EndScreen, TheUnlockMeterNamesTheItemItFillsAndWhetherItIsWon) {
    struct Case {
        int earlierShowings;  // of the meter, as the store counts them
        const char* caption;
        const char* hidden;
    };
    for (const Case& c :
         {Case{0, "Next", "VictoryScreen/YouUnlock"}, Case{2, "VictoryScreen/YouUnlock", "Next"}}) {
        SCOPED_TRACE(c.caption);
        test::ShippedGame g;
        Scene& scene = g.GetScene();
        scene.System<Input>().SetScreenSize(390, 844);
        Prefs& prefs = g.GetPrefs();
        prefs.WriteInt("LevelNumber", 5);
        prefs.WriteInt("Tutor", 1);
        prefs.WriteInt("FillLevel", c.earlierShowings);
        for (const char* won : {"Hammer", "Spring", "Sabel", "Rolic"})
            prefs.WriteString(won, "true");
        SceneObject& assembly = g.Object("AssemblyScreen/AssemblyCanvas");
        assembly.SetActive(false);  // reopened, it reads the seeded level
        assembly.SetActive(true);
        const Text* result = g.Object("VictoryScreen/Result").GetComponent<Text>();
        // The scripted player fights until it wins one (it plays on after a loss).
        bool won = false;
        for (double end = g.Time() + 400; !won && g.Time() < end;) {
            g.Step();
            won = Bot::See(*g.game) == Bot::Phase::EndScreen && result->GetText() == "Victory";
        }
        ASSERT_TRUE(won);
        for (int i = 0; i < 50; ++i) g.game->Frame(Clock::kFixedStep);  // the meter fills a while
        SceneObject* meter = nullptr;
        for (SceneObject* item : g.Object("VictoryScreen/Meter").GetTransform().Children())
            if (item->ActiveInHierarchy()) meter = item;
        ASSERT_NE(meter, nullptr) << "a meter shows";
        const UiRect card = *sight::RectOf(&g.Object("VictoryScreen/Card"));
        // A caption's object: a path of the end screen, or a child of the meter shown.
        auto find = [&](const std::string& path) {
            SceneObject* o = scene.FindObject(path);
            return o ? o : scene.FindObject(meter->Path() + "/" + path);
        };
        SceneObject* label = find("Label");
        ASSERT_NE(label, nullptr) << meter->Path() << " has no caption";
        ASSERT_TRUE(Drawn(scene, label));
        EXPECT_EQ(label->GetComponent<Text>()->GetText(), meter->Tag());
        EXPECT_TRUE(sight::RectOf(label)->Within(card)) << "the item's name sits on the card";
        SceneObject* over = find(c.caption);
        ASSERT_NE(over, nullptr);
        ASSERT_TRUE(Drawn(scene, over));
        EXPECT_TRUE(sight::RectOf(over)->Within(card));
        EXPECT_LT(sight::RectOf(over)->Bottom(), sight::RectOf(find("Icon"))->Top())
            << "over the item";
        SceneObject* other = find(c.hidden);
        EXPECT_FALSE(other && Drawn(scene, other)) << c.hidden << " is drawn as well";
    }
}

}  // namespace
}  // namespace rb
