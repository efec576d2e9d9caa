/*
 * Checks what the level timer measures and what the analytics receive when a fight starts and
 * ends. A start, made directly or through the play button, sets the timer running; raising one of
 * the referee's death events stops it and sends the report. Time passes only through the fixture's
 * simulated frames, so the expected seconds follow from the run lengths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "flow/PlayStartScene.hpp"

namespace rb {
namespace {

using test::AnalyticsCall;
using test::PlayStartScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(StartLevel, TheEndOfAFightIsReportedWithTheLevelAndTheWholeSecondsPlayed) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool won;
        const char* event;
        const char* otherEvent;
        int level;
    };
    const Case cases[] = {
        {"victory", 3, true, "level_complete", "fail", 3},
        {"failure", 3, false, "fail", "level_complete", 3},
        {"failure on a fresh installation", std::nullopt, false, "fail", "level_complete", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayStartScene s;
        // Written before the first frame, so the stored level is in place when the components
        // start. The fresh installation case stores nothing and expects level 0.
        if (c.stored) s.fx.prefs.WriteInt("LevelNumber", *c.stored);
        s.Start();
        s.level.StartLvl();
        s.fx.Run(6.0);
        // Time without focus is not play time.
        s.fx.GetScene().GetClock().SetTimeScale(0);
        s.fx.Run(5.0);
        s.fx.GetScene().GetClock().SetTimeScale(1);
        // Focused time adds up to 6.0 + 6.9 = 12.9 s, reported as 12: the fraction is cut off, not
        // rounded. Counting the 5 s at time scale 0 would give 17.
        s.fx.Run(6.9);
        // Drops the records made by the start, since the check below expects exactly the two end
        // reports.
        s.fx.ClearAnalytics();

        (c.won ? s.referee.OnEnemyDie : s.referee.OnPlayerDie).Raise();

        const ParamMap report{{"level", c.level}, {"time_spent", 12}};
        EXPECT_THAT(s.fx.Analytics(), ElementsAre(AnalyticsCall{"design", c.event, report},
                                                  AnalyticsCall{"event", c.event, report}));
        EXPECT_THAT(s.fx.AnalyticsNamed(c.otherEvent), IsEmpty());
        EXPECT_FALSE(s.level.isTime);
        const float stoppedAt = s.level.timer;
        s.fx.Run(3.0);
        EXPECT_EQ(s.level.timer, stoppedAt) << "the timer stays stopped until the next start";
    }
}

TEST(StartLevel, APlayStartWithoutAnEndScreenRestartsTheTimer) {
    PlayStartScene s;
    s.fx.prefs.WriteInt("LevelNumber", 2);
    s.Start();
    s.fx.Run(2.0);
    EXPECT_FALSE(s.level.isTime);
    EXPECT_EQ(s.level.timer, 0.0f) << "no timing before the first play start";

    s.play.GameStart();
    s.fx.Run(4.0);
    s.play.GameStart();
    // The second start discards the 4 s before it, so 1.5 s is reported as 1; a timer that ran on
    // would report 5.
    s.fx.Run(1.5);
    s.referee.OnEnemyDie.Raise();

    const ParamMap start{{"level", 2}};
    EXPECT_THAT(s.fx.AnalyticsNamed("level_start"),
                ElementsAre(AnalyticsCall{"design", "level_start", start},
                            AnalyticsCall{"event", "level_start", start},
                            AnalyticsCall{"design", "level_start", start},
                            AnalyticsCall{"event", "level_start", start}));
    const ParamMap won{{"level", 2}, {"time_spent", 1}};
    EXPECT_THAT(s.fx.AnalyticsNamed("level_complete"),
                ElementsAre(AnalyticsCall{"design", "level_complete", won},
                            AnalyticsCall{"event", "level_complete", won}));
}

}  // namespace
}  // namespace rb
