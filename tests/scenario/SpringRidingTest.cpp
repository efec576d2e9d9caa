// A spring robot pressed into an enemy that has its back to the arena's wall: its hops must not
// carry it up onto the enemy, where it would stand on the other's head and shoulders.
#include <gtest/gtest.h>
#include <cstdlib>

#include <algorithm>
#include <stdexcept>

#include "flow/PlayBtnEvents.hpp"
#include "game/ScenePaths.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "scenario/ShippedGame.hpp"

namespace rb {
namespace {

constexpr const char* kSpringSlots[] = {
    "PlayerRobot/Body/Balance/Pelvis/Thigh.L/Shin.L/LegSlot.L/Spring",
    "PlayerRobot/Body/Balance/Pelvis/Thigh.R/Shin.R/LegSlot.R/Spring"};

TEST(SpringRiding, AHoppingRobotPressedIntoAnEnemyAtTheWallStaysBesideIt) {
    test::ShippedGame g;
    g.game->Frame(Clock::kFixedStep);
    for (const char* spring : kSpringSlots) g.Object(spring).SetActive(true);
    if (!PlayBtnEvents::singletone) throw std::runtime_error("no PlayBtnEvents");
    PlayBtnEvents::singletone->GameStart();
    Image* bars[] = {g.Object(scene_paths::kEnemyBar).GetComponent<Image>(),
                     g.Object("PlayerHealth/Frame/Bar").GetComponent<Image>()};
    SceneObject& me = g.Object(scene_paths::kPlayerPelvis);
    SceneObject& foe = g.Object(scene_paths::kEnemyPelvis);
    const UiRect stick = g.Object(scene_paths::kStick).GetComponent<RectLayout>()->ScreenRect();
    Input& input = g.game->GetInput();
    input.PointerDown(stick.Center().x, stick.Center().y);
    // A person shoves the enemy back against the wall, lets go (the robot guards and hops where
    // it stands), and leans in again as the hop turns to fall, over and over. Nobody is allowed
    // to win.
    const float ground = me.GetTransform().Position().y;
    bool pressing = true;
    int pressedFor = 0, leansAtTop = 0, up = 0, longestUp = 0;
    float highest = 0, last = ground;
    for (int frame = 0; frame < 2000; ++frame) {
        for (Image* bar : bars) bar->SetFillAmount(1);
        const Vec3 a = me.GetTransform().Position(), b = foe.GetTransform().Position();
        if (pressing && ++pressedFor > (std::getenv("PF") ? std::atoi(std::getenv("PF")) : 100)) {
            input.PointerUp(stick.Center().x, stick.Center().y);
            pressing = false;
        } else if (!pressing && a.y > ground + (std::getenv("THR") ? std::atof(std::getenv("THR")) : 0.3f) && a.y < last) {
            input.PointerDown(stick.Center().x, stick.Center().y);
            pressing = true;
            pressedFor = 0;
            ++leansAtTop;
        }
        last = a.y;
        // Left on the stick drives towards +z.
        if (pressing)
            input.PointerMove(stick.Center().x + (b.z > a.z ? -0.3f : 0.3f) * stick.width,
                              stick.Center().y);
        g.game->Frame(Clock::kFixedStep);
        const float rise = me.GetTransform().Position().y - foe.GetTransform().Position().y;
        highest = std::max(highest, rise);
        up = rise > 0.5f ? up + 1 : 0;
        longestUp = std::max(longestUp, up);
    }
    ASSERT_GE(leansAtTop, 5) << "the robot hopped and was leaned in at the top of its hops";
    // A hop or a scramble in the clinch lifts the pelvis for a moment or a few seconds; a robot
    // standing on the enemy's head and shoulders stays up there for the whole clinch.
    EXPECT_LT(longestUp, 250) << "the player's pelvis stood " << longestUp * Clock::kFixedStep
                             << " s above the enemy's (highest " << highest << ")";
}

}  // namespace
}  // namespace rb
