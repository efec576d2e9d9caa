/*
 * Follows the unlock meter through real victories instead of calling it directly. Each victory
 * shows the item at the stored "TempObject", and enabling its meter raises the stored "FillLevel"
 * and picks one of three targets. The fill then climbs towards that target over the following
 * frames, while the stored counters and the offer are settled at once. The tests therefore check
 * in two steps: the counters and buttons right after the victory, the fill and the full mark after
 * time has run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "flow/EndScreenFixture.hpp"
#include "platform/core/Log.hpp"

namespace rb {
namespace {

using test::EndScreenScene;
using test::GameFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The meter as the victory screen runs it: every victory after the by-level items shows meter
// item "TempObject", whose unlock meter is enabled by that.
class FillImageTest : public ::testing::Test {
  protected:
    // A stored "RateUs" of 1 keeps the review request out of these tests. Level 2 equals the
    // number of level items in the default layout, so the first victory already lands in the meter
    // phase.
    FillImageTest() {
        fx.prefs.WriteInt("RateUs", 1);
        fx.prefs.WriteInt("LevelNumber", 2);
    }
    EndScreenScene& Start(EndScreenScene::Layout layout = {}) {
        es = std::make_unique<EndScreenScene>(fx, layout);
        fx.Frame();
        return *es;
    }
    /// One victory in the meter phase; the screen is shown anew first, as after a fight.
    void Victory() {
        // Hiding and showing puts the item away again, so the victory that follows enables its
        // meter anew.
        es->ShowAgain();
        es->win->VictoryText();
    }

    GameFixture fx;
    std::unique_ptr<EndScreenScene> es;
};

TEST_F(FillImageTest, ThreeShowingsFillTheFirstMeterAndUnlockItsItem) {
    struct Showing {
        int fillLevelAfter;
        float target;
        const char* logLine;
        int tempObjectAfter;
        bool unlocks;
        const char* offerTag;
    };
    // Each showing adds a step of 0.34: 0.34, 0.68, then 1.02. The third target lies above a full
    // bar, so that showing unlocks the item, moves "TempObject" from 0 to 1 and puts the item's
    // tag on the offer.
    const Showing showings[] = {
        {1, 0.34f, "End count: 0.34", 0, false, "before"},
        {2, 0.68f, "End count: 0.68", 0, false, "before"},
        {3, 1.02f, "End count: 1.02", 1, true, "Turbine"},
    };
    EndScreenScene& s = Start();
    FillImage& meter = *s.meters[0];
    float shownBefore = 0.0f;
    for (const Showing& showing : showings) {
        SCOPED_TRACE(showing.logLine);
        Victory();
        EXPECT_THAT(s.ShownItems(), ElementsAre("MeterItem0"));
        EXPECT_EQ(fx.prefs.ReadInt("FillLevel"), showing.fillLevelAfter);
        EXPECT_EQ(meter.endCount, showing.target);
        EXPECT_EQ(fx.log.Count(LogLevel::Info, showing.logLine), 1);
        EXPECT_EQ(fx.prefs.ReadInt("TempObject"), showing.tempObjectAfter);
        EXPECT_EQ(s.youUnlock->ActiveSelf(), showing.unlocks);
        EXPECT_EQ(s.get->ActiveSelf(), showing.unlocks);
        EXPECT_EQ(s.next->ActiveSelf(), !showing.unlocks);
        EXPECT_EQ(s.reward->objectTag, showing.offerTag);
        // The fill goes on from where the last showing stopped.
        EXPECT_EQ(meter.image.Get(), s.fills[0]);
        EXPECT_EQ(s.fills[0]->FillAmount(), shownBefore);
        EXPECT_FALSE(s.fullMarks[0]->ActiveSelf());

        // Long enough for any of the targets, since even 1.02 from an empty bar takes little more
        // than a second.
        fx.Run(1.5);
        EXPECT_GE(meter.temp, showing.target);
        // The rise ends on the first frame at or past the target, so it can overshoot by less than
        // one frame's step; the tiny extra term allows for float rounding.
        EXPECT_LT(meter.temp, showing.target + GameFixture::kFrame + 1e-6f);
        // The meter's own value may pass 1, but the image shows at most a full bar.
        EXPECT_EQ(s.fills[0]->FillAmount(), std::min(meter.temp, 1.0f));
        EXPECT_EQ(s.fullMarks[0]->ActiveSelf(), showing.unlocks);
        shownBefore = s.fills[0]->FillAmount();
    }

    // The next victory shows the next item, whose own meter starts from its scene value.
    s.meters[1]->temp = 0.1f;
    Victory();
    EXPECT_THAT(s.ShownItems(), ElementsAre("MeterItem1"));
    EXPECT_EQ(s.fills[1]->FillAmount(), 0.1f);
    // The stored count is 3 before this victory, and the target starts over at the first step.
    EXPECT_EQ(s.meters[1]->endCount, 0.34f);
    EXPECT_EQ(s.reward->objectTag, "Turbine");
    EXPECT_TRUE(s.next->ActiveSelf());
}

TEST_F(FillImageTest, TheFillRisesOneBarPerSecondAndTheFullMarkWaitsForExactlyOne) {
    // A count of 2 makes the next showing the unlocking one, and "TempObject" 4 selects the fifth
    // item, so the test needs only one victory.
    fx.prefs.WriteInt("FillLevel", 2);
    fx.prefs.WriteInt("TempObject", 4);
    EndScreenScene& s = Start();
    Victory();
    FillImage& meter = *s.meters[4];
    const Image& fill = *s.fills[4];
    ASSERT_EQ(meter.endCount, 1.02f);
    EXPECT_EQ(fx.prefs.ReadInt("TempObject"), 5);
    EXPECT_EQ(s.reward->objectTag, test::kMeterItemTags[4]);

    fx.Run(0.5);
    EXPECT_NEAR(meter.temp, 0.5f, 1e-4f);
    EXPECT_EQ(fill.FillAmount(), meter.temp);
    // Game time drives it: while time stands still, so does the fill.
    const float halfway = meter.temp;
    // A time scale of 0 stops game time while frames still run.
    fx.GetScene().GetClock().SetTimeScale(0);
    fx.Run(1);
    EXPECT_EQ(meter.temp, halfway);
    fx.GetScene().GetClock().SetTimeScale(1);

    int frames = 0;
    // Goes frame by frame to catch the full mark appearing too early. The limit of 100 frames
    // keeps a fill that never arrives from looping for ever; the checks after the loop then fail.
    while (fill.FillAmount() < 1.0f && frames++ < 100) {
        EXPECT_FALSE(s.fullMarks[4]->ActiveSelf()) << "fill " << fill.FillAmount();
        fx.Frame();
    }
    EXPECT_NEAR(meter.temp, 1.0f, GameFixture::kFrame);
    EXPECT_EQ(fill.FillAmount(), 1.0f);
    EXPECT_TRUE(s.fullMarks[4]->ActiveSelf());

    // It stops at the first frame that reaches the target.
    fx.Run(0.5);
    EXPECT_GE(meter.temp, 1.02f);
    EXPECT_LT(meter.temp, 1.02f + GameFixture::kFrame);
}

TEST_F(FillImageTest, AFreshStartOfTheGameRestartsTheFillButNotTheCount) {
    EndScreenScene* s = &Start();
    Victory();
    fx.Run(1);
    ASSERT_EQ(fx.prefs.ReadInt("FillLevel"), 1);

    es.reset();
    fx.Relaunch();
    s = &Start();
    Victory();
    // The shown fill belongs to the running meter and begins at 0 again, while the stored count
    // goes on from 1 to 2 and gives the second target.
    EXPECT_EQ(s->fills[0]->FillAmount(), 0.0f);
    EXPECT_EQ(s->meters[0]->endCount, 0.68f);
    EXPECT_EQ(fx.prefs.ReadInt("FillLevel"), 2);
}

// Damaged counts keep the meter on its three targets and never overflow.
TEST_F(FillImageTest, StoredFillCountsOutsideTheGamesRangeStayOnTheThreeTargets) {
    struct Case {
        std::int32_t stored;
        float target;
        std::int32_t storedAfter;
    };
    // The target follows the count's non-negative remainder by 3: 0 gives 0.34, 1 gives 0.68, 2
    // gives 1.02. For -5 the remainder is 1, so the target is 0.68 and the count becomes -4. The
    // largest integer also has remainder 1 and is stored as 2, since adding one to it would
    // overflow.
    const Case cases[] = {
        {2147483647, 0.68f, 2},
        {-1, 1.02f, 0},
        {-5, 0.68f, -4},
        {-2147483647 - 1, 0.68f, -2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        fx.prefs.WriteInt("FillLevel", c.stored);
        // The case that unlocks an item raises this counter, so it is set back for each case.
        fx.prefs.WriteInt("TempObject", 0);
        es.reset();
        fx.Relaunch();
        EndScreenScene& s = Start();
        Victory();
        EXPECT_EQ(s.meters[0]->endCount, c.target);
        EXPECT_EQ(fx.prefs.ReadInt("FillLevel"), c.storedAfter);
        EXPECT_EQ(fx.prefs.ReadInt("TempObject"), c.target > 1.0f ? 1 : 0);
    }
}

TEST_F(FillImageTest, AMeterWithoutItsImageStillCountsAndReportsTheScene) {
    EndScreenScene& s = Start();
    // Only the filling image is removed; the item, its full mark and its meter stay in the scene.
    fx.GetScene().Destroy(*s.fills[0]);
    fx.Frame();
    fx.log.Clear();
    fx.prefs.WriteInt("FillLevel", 2);
    Victory();
    fx.Run(1.5);
    EXPECT_EQ(fx.prefs.ReadInt("TempObject"), 1);
    EXPECT_TRUE(s.get->ActiveSelf());
    // Exactly one error over 1.5 s of frames: the problem is reported once, not on each frame.
    EXPECT_EQ(fx.log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(s.fullMarks[0]->ActiveSelf());
}

}  // namespace
}  // namespace rb
