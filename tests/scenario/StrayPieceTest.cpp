// An ordinary fight of the shipped game in which a loose piece flies into one of the tower's
// zones, which stay in the arena on every level. The person must still be able to fight on,
// finish the level and leave its end screen, all with a finger on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "game/Bot.hpp"
#include "game/Finger.hpp"
#include "game/ScenePaths.hpp"
#include "game/ScreenSight.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/Person.hpp"

namespace rb {
namespace {

using namespace scene_paths;
using test::Person;

struct StrayCase {
    const char* zone;
    const char* tag;  // a loose piece keeps the tag of the piece it broke from
};

void PrintTo(const StrayCase& c, std::ostream* os) {
    *os << c.zone << " " << c.tag;
}

class StrayPiece : public ::testing::TestWithParam<StrayCase> {};

TEST_P(StrayPiece, ThePersonFightsOnAndLeavesTheEndScreen) {
    const StrayCase& c = GetParam();
    // The person below leans in without ever stepping back, so a fight that locks the robots
    // together stalls it; the loadout that the scripted player's seed 5 fits does not, with the
    // current robots and fight clips (with seeds 2, 3, 4 and 7 the person loses the first case's
    // fight as the robots lock up; 1, 5, 6 and 8 win both).
    test::ShippedGame g(test::ShippedGame::InMemory(), 5);
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 10));
    Scene& scene = g.GetScene();
    Person person(*g.game);
    Finger& finger = person.GetFinger();
    const Vec2 stick = Person::Where(scene.FindObject(kStick));
    const float width = scene.FindObject(kStick)->GetComponent<RectLayout>()->ScreenRect().width;
    g.game->GetInput().PointerUp(stick.x, stick.y);  // the scripted player lets go
    SceneObject& me = g.Object(kPlayerPelvis);
    SceneObject& foe = g.Object(kEnemyPelvis);
    auto shown = [&](const char* path) { return g.Object(path).ActiveInHierarchy(); };
    // The person holds the stick towards the enemy, a little less in close combat.
    auto lean = [&] {
        if (finger.Busy()) return;
        const float d = foe.GetTransform().Position().z - me.GetTransform().Position().z;
        const float amount = std::fabs(d) > 1.3f ? 0.5f : 0.2f;
        if (!finger.Touching()) finger.Press(stick);
        finger.SlideTo({stick.x + (d > 0 ? -amount : amount) * width, stick.y});
    };

    // A piece knocked off a robot falls into the zone and comes to lie on the ground in it.
    SceneObject& zone = g.Object(c.zone);
    SceneObject& piece = scene.CreateObject("Antenna");
    piece.SetTag(c.tag);
    piece.GetTransform().SetPosition(zone.GetTransform().Position() + Vec3{0, 2, 0});
    piece.AddComponent<BoxCollider>().SetSize({0.1f, 0.3f, 0.1f});
    piece.AddComponent<Rigidbody>();
    const double landed = person.Time() + 2;
    person.WaitFor(
        [&] {
            lean();
            return person.Time() >= landed;
        },
        3);
    const Vec3 inZone = piece.GetTransform().Position() - zone.GetTransform().Position();
    ASSERT_LT(std::fabs(inZone.z), 2.0f) << "the piece missed the zone";
    ASSERT_LT(std::fabs(inZone.y), 3.0f) << "the piece missed the zone";
    EXPECT_FALSE(shown("VictoryScreen")) << "an end screen came up in the middle of the fight";
    EXPECT_TRUE(sight::Pressable(scene, scene.FindObject(kStick))) << "the stick is gone";

    // The enemy is nearly beaten; the person finishes it off.
    g.Object("EnemyHealth/Frame/Bar").GetComponent<Image>()->SetFillAmount(0.06f);
    const bool ended = person.WaitFor(
        [&] {
            lean();
            return shown(kNext) || shown(kGet);
        },
        60);
    finger.Lift();
    person.Finish();
    ASSERT_TRUE(ended) << "the fight never offered a way on; the end screen reads '"
                       << g.Object(kResult).GetComponent<Text>()->GetText() << "'";
    EXPECT_EQ(g.Object(kResult).GetComponent<Text>()->GetText(), "Victory");

    if (shown(kGet)) {
        SceneObject* get = scene.FindObject(kGet);
        ASSERT_TRUE(person.WaitFor([&] { return sight::Pressable(scene, get); }, 20));
        person.Tap(get);
        person.Wait(1.0);
        person.CloseAd();
    } else {
        SceneObject* next = scene.FindObject(kNext);
        ASSERT_TRUE(person.WaitFor([&] { return sight::Pressable(scene, next); }, 5));
        person.Tap(next);
    }
    EXPECT_TRUE(person.WaitFor([&] { return shown(kArmRow); }, 3)) << "back on the assembly screen";
}

INSTANTIATE_TEST_SUITE_P(Zones, StrayPiece,
                         ::testing::Values(StrayCase{"Arena/TowerZone.Back", "Untagged"},
                                           StrayCase{"Arena/TowerZone", "EnemyPart"}));

}  // namespace
}  // namespace rb
