// The scripted player in a fight that makes no progress: when the enemy's bar has not gone down
// for three and a half seconds of trading punches, it pulls the stick away from the enemy for a
// moment and leans in again; while its punches land it never pulls back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fight/PartDestroy.hpp"
#include "game/ScenePaths.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Joystick.hpp"
#include "scenario/ShippedGame.hpp"

namespace rb {
namespace {

struct StepBackCase {
    const char* name;
    // Lower the enemy's bar by one counted hit this often (0: its hits never count).
    int hitEveryFrames;
    bool stepsBack;
};

class BotStepBack : public testing::TestWithParam<StepBackCase> {};

TEST_P(BotStepBack, PullsTheStickAwayOnlyWhenTheEnemyBarStandsStillForThreeAndAHalfSeconds) {
    const StepBackCase& c = GetParam();
    test::ShippedGame g;
    ASSERT_TRUE(g.PlayUntil(Bot::Phase::Fight, 60));
    // The hit sensor off: the fists still meet, but nothing counts on the enemy.
    for (PartDestroy* sensor : g.GetScene().FindAllIncludingInactive<PartDestroy>())
        sensor->SetEnabled(false);
    Image* bar = g.Object(scene_paths::kEnemyBar).GetComponent<Image>();
    const Joystick* stick = g.Object(scene_paths::kStick).GetComponent<Joystick>();
    SceneObject& me = g.Object(scene_paths::kPlayerPelvis);
    SceneObject& foe = g.Object(scene_paths::kEnemyPelvis);
    ASSERT_TRUE(bar && stick);

    // Frames (from the sensor going off) at which the stick starts to lean away from the enemy.
    std::vector<int> awayStarts;
    bool away = false;
    for (int frame = 1; frame <= 600 && g.bot->Current() == Bot::Phase::Fight; ++frame) {
        if (c.hitEveryFrames > 0 && frame % c.hitEveryFrames == 0)
            bar->SetFillAmount(bar->FillAmount() - 0.025f);
        g.Step();
        const float d = foe.GetTransform().Position().z - me.GetTransform().Position().z;
        // Left on the stick drives towards +z: leaning away has the sign of d.
        const bool nowAway = stick->Horizontal() * d > 0;
        if (nowAway && !away) awayStarts.push_back(frame);
        away = nowAway;
    }
    ASSERT_EQ(g.bot->Current(), Bot::Phase::Fight) << "the fight ended within 12 s";
    if (!c.stepsBack) {
        EXPECT_TRUE(awayStarts.empty()) << "first lean away at frame " << awayStarts.front();
        return;
    }
    // Not before three and a half seconds (170 frames) of fighting; the bot's pauses (it lets go
    // now and then) may add a little. Then again after the next still stretch.
    ASSERT_GE(awayStarts.size(), 2u);
    EXPECT_GE(awayStarts[0], 170);
    EXPECT_LE(awayStarts[0], 290);
    EXPECT_GE(awayStarts[1] - awayStarts[0], 170);
}

INSTANTIATE_TEST_SUITE_P(Fights, BotStepBack,
                         testing::Values(StepBackCase{"NoCountedHit", 0, true},
                                         StepBackCase{"AHitEverySecond", 50, false},
                                         StepBackCase{"AHitEveryThreeSeconds", 150, false}),
                         [](const testing::TestParamInfo<StepBackCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace rb
