/*
 * Runs the whole end screen in a fixture scene and checks what a victory or a failure shows,
 * hides, stores and requests. A test usually writes the stored counters first, then builds the
 * scene, triggers a result and reads back the objects, the store, the log and the fake review
 * service. The stored "LevelNumber" and "TempObject" decide which item a victory shows, so they
 * have to be in place before the result is raised. Relaunch builds a new scene over the same
 * store, which separates what is remembered from what belongs to one run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/EndScreenFixture.hpp"
#include "platform/core/Log.hpp"

namespace rb {
namespace {

using test::EndScreenScene;
using test::GameFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EndScreenTest : public ::testing::Test {
  protected:
    /// Builds the scene and runs its first frame: the screen is enabled and has started.
    EndScreenScene& Start(EndScreenScene::Layout layout = {}) {
        es = std::make_unique<EndScreenScene>(fx, layout);
        fx.Frame();
        return *es;
    }
    /// A new start of the game with the same store.
    EndScreenScene& Relaunch(EndScreenScene::Layout layout = {}) {
        // The old scene helper goes first, so its destructor clears the class-wide reward pointer
        // before the fixture restarts and a new helper sets it. With no scene built yet the reset
        // does nothing, so a test may begin with Relaunch.
        es.reset();
        fx.Relaunch();
        return Start(layout);
    }
    // Fetched from the fixture on each call, so no test holds on to a service across a relaunch.
    FakeStoreReview& Review() { return fx.Service<FakeStoreReview>(); }

    // Declared before the scene helper, so it is destroyed after it; the helper points to objects
    // that live in this fixture.
    GameFixture fx;
    std::unique_ptr<EndScreenScene> es;
};

TEST_F(EndScreenTest, ShowingTheScreenHidesItemsButtonsCaptionAndJoystick) {
    EndScreenScene& s = Start();
    // The first round checks the initial enabling, the second a later hide and show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_THAT(s.ShownItems(), IsEmpty());
        EXPECT_FALSE(s.get->ActiveSelf());
        EXPECT_FALSE(s.next->ActiveSelf());
        EXPECT_FALSE(s.youUnlock->ActiveSelf());
        EXPECT_FALSE(s.joystick->ActiveSelf());
        // Left as the last result set them.
        EXPECT_TRUE(s.winEmoji->ActiveSelf());
        EXPECT_TRUE(s.looseEmoji->ActiveSelf());

        // Turning these on again makes the second round meaningful: they can only be hidden there
        // if showing the screen hides them anew.
        for (SceneObject* o :
             {s.levelItems[0], s.meterItems[7], s.get, s.next, s.youUnlock, s.joystick})
            o->SetActive(true);
        s.ShowAgain();
    }
}

TEST_F(EndScreenTest, ResultsArriveThroughTheRefereesCallbacks) {
    EndScreenScene& s = Start();
    // Raised on the referee instead of calling the screen directly, so the test also covers the
    // subscription, and the second event covers it after a hide and show.
    s.referee->OnPlayerDie.Raise();
    EXPECT_EQ(s.caption->GetText(), "Failed");
    s.ShowAgain();
    s.referee->OnEnemyDie.Raise();
    EXPECT_EQ(s.caption->GetText(), "Victory");
}

TEST_F(EndScreenTest, OnlyTheFirstVictoryOfAnInstallationRequestsAReview) {
    // A pointer, because the relaunch further down builds a new scene and this has to be moved to
    // it.
    EndScreenScene* s = &Start();
    s->referee->OnEnemyDie.Raise();
    // The flag is already stored while the service has yet to answer, so the outcome of the
    // request cannot make it due again.
    EXPECT_EQ(fx.prefs.ReadInt("RateUs"), 1);
    EXPECT_EQ(Review().requestCount, 1);
    EXPECT_EQ(fx.log.Count(LogLevel::Info, "RateUs"), 1);
    // The request runs as the screen's own routine until the service answers.
    EXPECT_EQ(fx.GetScene().RoutineCount(), 1u);
    ASSERT_TRUE(Review().CompleteRequest({ReviewErrorCode::NoError, ReviewInfo{3}}));
    // The waiting routine gets a frame to pick up the answer and launch the review with it.
    fx.Frame();
    EXPECT_EQ(Review().launches, std::vector<ReviewInfo>{ReviewInfo{3}});

    for (int victory = 0; victory < 2; ++victory) {
        s->ShowAgain();
        s->referee->OnEnemyDie.Raise();
    }
    EXPECT_EQ(Review().requestCount, 1);

    s = &Relaunch();
    s->referee->OnEnemyDie.Raise();
    EXPECT_EQ(Review().requestCount, 0);
    // The log is kept across the relaunch, so the count of 1 is still the line from the first
    // victory.
    EXPECT_EQ(fx.log.Count(LogLevel::Info, "RateUs"), 1);
}

TEST_F(EndScreenTest, AFailedReviewRequestIsNotRepeated) {
    EndScreenScene& s = Start();
    s.win->VictoryText();
    // The service answers with an error and no review info, so there is nothing to launch; the
    // request still counts as made.
    ASSERT_TRUE(Review().CompleteRequest({ReviewErrorCode::ErrorUnknown, std::nullopt}));
    fx.Frame();
    s.ShowAgain();
    s.win->VictoryText();
    EXPECT_EQ(Review().requestCount, 1);
    EXPECT_TRUE(Review().launches.empty());
}

TEST_F(EndScreenTest, WithoutAReviewManagerTheVictoryShowsAndTheRequestStaysDue) {
    EndScreenScene& s = Start({.withRequestManager = false});
    // Drops messages from building the scene, so the single error counted below comes from the
    // victory.
    fx.log.Clear();
    s.win->VictoryText();
    // The flag stays unwritten when no request could be made, which leaves the request due for a
    // later victory.
    EXPECT_FALSE(fx.prefs.Has("RateUs"));
    EXPECT_EQ(Review().requestCount, 0);
    EXPECT_EQ(fx.log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(s.caption->GetText(), "Victory");
    EXPECT_THAT(s.ShownItems(), ElementsAre("LevelItem0"));
}

TEST_F(EndScreenTest, AVictoryBelowTheLevelItemsOffersTheItemOfThatLevel) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        fx.prefs.WriteInt("LevelNumber", level);
        // With two level items the levels 0 and 1 are valid indices; level 2 would already belong
        // to the meter phase.
        EndScreenScene& s = Relaunch({.levelItems = 2});
        s.win->VictoryText();

        EXPECT_EQ(s.caption->GetText(), "Victory");
        EXPECT_THAT(s.ShownItems(), ElementsAre("LevelItem" + std::to_string(level)));
        EXPECT_EQ(s.reward->objectTag, test::kLevelItemTags[level]);
        EXPECT_TRUE(s.youUnlock->ActiveSelf());
        EXPECT_TRUE(s.get->ActiveSelf());
        EXPECT_FALSE(s.next->ActiveSelf());
        EXPECT_FALSE(s.looseEmoji->ActiveSelf());
        EXPECT_FALSE(s.saberOutline->Enabled());
        EXPECT_TRUE(s.AnyConfettiPlaying());
        // The meter is not touched in this phase.
        EXPECT_FALSE(fx.prefs.Has("FillLevel"));
        EXPECT_FALSE(fx.prefs.Has("TempObject"));
    }
}

TEST_F(EndScreenTest, WithEveryMeterItemUnlockedTheVictoryOnlyCelebrates) {
    fx.prefs.WriteInt("LevelNumber", 5);
    // The meter list has eight items with indices 0 to 7, so a stored 8 means that none is left to
    // fill.
    fx.prefs.WriteInt("TempObject", 8);
    fx.prefs.WriteInt("RateUs", 1);
    EndScreenScene& s = Start();
    // Showing the screen leaves the faces alone, so the face is hidden here to prove that the
    // victory itself turns it on.
    s.winEmoji->SetActive(false);
    s.win->VictoryText();

    EXPECT_THAT(s.ShownItems(), IsEmpty());
    EXPECT_TRUE(s.winEmoji->ActiveSelf());
    EXPECT_TRUE(s.next->ActiveSelf());
    EXPECT_FALSE(s.youUnlock->ActiveSelf());
    EXPECT_FALSE(s.get->ActiveSelf());
    EXPECT_FALSE(fx.prefs.Has("FillLevel"));
    EXPECT_EQ(fx.prefs.ReadInt("TempObject"), 8);
    EXPECT_EQ(s.reward->objectTag, "before");
    EXPECT_TRUE(s.AnyConfettiPlaying());
}

TEST_F(EndScreenTest, AFailureAfterConfettiStopsItAndShowsTheSadFace) {
    fx.prefs.WriteInt("LevelNumber", 0);
    EndScreenScene& s = Start();
    s.win->VictoryText();
    ASSERT_TRUE(s.AnyConfettiPlaying());
    // The victory has switched the outline off; it is switched on again so that the failure has to
    // do this itself.
    s.saberOutline->SetEnabled(true);

    s.win->FailedText();
    EXPECT_EQ(s.caption->GetText(), "Failed");
    EXPECT_FALSE(s.AnyConfettiPlaying());
    EXPECT_FALSE(s.winEmoji->ActiveSelf());
    EXPECT_TRUE(s.looseEmoji->ActiveSelf());
    EXPECT_FALSE(s.youUnlock->ActiveSelf());
    EXPECT_TRUE(s.next->ActiveSelf());
    EXPECT_FALSE(s.saberOutline->Enabled());
    EXPECT_EQ(fx.prefs.ReadInt("LevelNumber"), 0);
}

// A damaged or hand-edited store can hold indices the game never writes. The screen then shows
// no item, leaves the offer tag and the counters as they were, and lets the player go on.
TEST_F(EndScreenTest, StoredIndicesOutsideTheListsShowNoItem) {
    struct Case {
        const char* name;
        int levelNumber;
        int tempObject;  // < -100: absent
        int meterItems;
    };
    // The lists are tested at their edges: with three meter items the valid indices are 0 to 2, so
    // 3 is the first one outside. The far negative level is the smallest 32-bit integer, written
    // as a subtraction because its positive counterpart does not fit an int.
    const Case cases[] = {
        {"negative level", -1, -1000, 8},
        {"far negative level", -2147483647 - 1, -1000, 8},
        {"negative meter count", 2, -1, 8},
        {"meter count past a short list", 2, 7, 3},
        {"meter count at a short list's end", 2, 3, 3},
        {"empty meter list", 2, -1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty store, so a counter left by the case before cannot satisfy or
        // break the checks.
        fx.prefs = Prefs::InMemory();
        fx.prefs.WriteInt("RateUs", 1);
        fx.prefs.WriteInt("LevelNumber", c.levelNumber);
        // -1 is itself a value under test, so absence is marked by a number far below it.
        if (c.tempObject >= -100) fx.prefs.WriteInt("TempObject", c.tempObject);
        EndScreenScene& s = Relaunch({.levelItems = 2, .meterItems = c.meterItems});
        fx.log.Clear();
        s.win->VictoryText();

        EXPECT_THAT(s.ShownItems(), IsEmpty());
        EXPECT_TRUE(s.next->ActiveSelf());
        EXPECT_FALSE(s.get->ActiveSelf());
        EXPECT_FALSE(s.youUnlock->ActiveSelf());
        EXPECT_EQ(s.reward->objectTag, "before");
        EXPECT_EQ(fx.prefs.ReadInt("LevelNumber"), c.levelNumber);
        // An absent counter reads as 0, which is what the cases without a stored value expect.
        EXPECT_EQ(fx.prefs.ReadInt("TempObject"), c.tempObject >= -100 ? c.tempObject : 0);
        EXPECT_FALSE(fx.prefs.Has("FillLevel"));
        EXPECT_EQ(s.caption->GetText(), "Victory");
        EXPECT_TRUE(s.AnyConfettiPlaying());
        EXPECT_THAT(fx.log.Texts(LogLevel::Error), IsEmpty());
    }
}

}  // namespace
}  // namespace rb
