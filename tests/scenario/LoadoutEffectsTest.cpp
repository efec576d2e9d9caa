// Each leg gear of the shipped robot changes how the player's robot moves: rollers drive it
// faster, a turbine lets it rise, a spring makes it hop.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "flow/PlayBtnEvents.hpp"
#include "game/GameRuntime.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RectLayout.hpp"
#include "scenario/ShippedGame.hpp"
#include "support/Expect.hpp"

namespace rb {
namespace {

using test::kPlayerPelvis;
constexpr const char* kLegSlots[] = {"PlayerRobot/Body/Balance/Pelvis/Thigh.L/Shin.L/LegSlot.L/",
                                     "PlayerRobot/Body/Balance/Pelvis/Thigh.R/Shin.R/LegSlot.R/"};

// The shipped game with the given gear (none: empty) fitted on both legs and the fight started.
struct FittedGame : test::ShippedGame {
    explicit FittedGame(const std::string& gear) {
        game->Frame(Clock::kFixedStep);
        if (!gear.empty())
            for (const char* slot : kLegSlots) Object(slot + gear).SetActive(true);
        if (!PlayBtnEvents::singletone) throw std::runtime_error("no PlayBtnEvents");
        PlayBtnEvents::singletone->GameStart();
    }
    Vec3 Pelvis() { return Object(kPlayerPelvis).GetTransform().Position(); }
    // Holds the joystick pushed by (dx, dy) of its size; screen y grows downwards.
    void HoldStick(float dx, float dy) {
        const UiRect r = Object("JoystickCanv/Joystick").GetComponent<RectLayout>()->ScreenRect();
        const Vec2 c = r.Center();
        game->GetInput().PointerDown(c.x, c.y);
        game->GetInput().PointerMove(c.x + dx * r.width, c.y + dy * r.height);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) game->Frame(Clock::kFixedStep);
    }
};

// Speed along z while the stick is held fully towards the enemy, in units per second, measured
// over a tenth of a second before the robots meet.
float DriveSpeed(const std::string& gear) {
    FittedGame g(gear);
    g.HoldStick(0.5f, 0);
    g.Run(3);
    const float from = g.Pelvis().z;
    g.Run(6);
    return (from - g.Pelvis().z) / static_cast<float>(6 * Clock::kFixedStep);
}

// Height gained in half a second with the stick held straight up.
float Rise(const std::string& gear) {
    FittedGame g(gear);
    const float from = g.Pelvis().y;
    g.HoldStick(0, -0.5f);
    g.Run(30);
    return g.Pelvis().y - from;
}

// Highest the untouched robot's pelvis gets above where it stood, over four seconds.
float Hop(const std::string& gear) {
    FittedGame g(gear);
    g.Run(6);
    const float from = g.Pelvis().y;
    float top = from;
    for (int i = 0; i < 240; ++i) {
        g.Run(1);
        top = std::max(top, g.Pelvis().y);
    }
    return top - from;
}

struct Case {
    const char* gear;
    // Drive speed relative to bare legs.
    float speedFactor;
    bool rises;
    bool hops;
};

const Case kCases[] = {
    {"", 1.0f, false, false},
    {"Turbine", 1.0f, true, false},
    {"Rolic", 1.5f, false, false},
    {"Spring", 1.0f, false, true},
};

class LoadoutEffects : public ::testing::TestWithParam<Case> {};

TEST_P(LoadoutEffects, DrivesRisesAndHopsAsItsGearMakesIt) {
    const Case& c = GetParam();
    static const float bare = DriveSpeed("");
    ASSERT_GT(bare, 2.0f) << "a held stick drives bare legs";
    // The ragdoll takes a few steps to answer the drive, so the ratio is only near the factor.
    EXPECT_NEAR(DriveSpeed(c.gear) / bare, c.speedFactor, 0.2f);
    const float rise = Rise(c.gear);
    if (c.rises)
        EXPECT_GT(rise, 0.4f) << "the stick held up lifts a flying robot";
    else
        EXPECT_LT(rise, 0.1f) << "only a turbine lifts the robot";
    const float hop = Hop(c.gear);
    if (c.hops) {
        EXPECT_GT(hop, 0.4f) << "a spring robot leaves the ground within four seconds";
        // Higher, and a hop in the clinch lifts the chest over the other robot's head, where
        // the held stick keeps it riding.
        EXPECT_LT(hop, 0.5f) << "a spring robot hops no higher than half a unit";
    } else {
        EXPECT_LT(hop, 0.15f) << "an untouched robot without a spring stays on the ground";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLegs, LoadoutEffects, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(*info.param.gear ? info.param.gear : "Bare");
                         });

}  // namespace
}  // namespace rb
