/*
 * Steps the store-review request through its two waits: RateUs returns a routine, a host component
 * runs it, and the fake review service completes first the request and then the launch when the
 * test says so. Each completion is followed by a frame in which the routine resumes. The manager
 * keeps the service and the received review info in its own fields, while the host owns the
 * running routine, so the two can end at different times.
 */
#include <gtest/gtest.h>

#include "ads/AdsFixture.hpp"
#include "ads/RequestManager.hpp"

namespace rb::test {
namespace {

/// Stands in for the victory screen, which runs the request on its own component.
struct ReviewHost : ComponentOf<ReviewHost> {
    static constexpr const char* kTypeName = "ReviewHost";
};

class RequestManagerTest : public AdsFixture {
  protected:
    // The frame lets the manager start, after which the tests can reach it through
    // RequestManager::singletone.
    void SetUp() override {
        managerObject = &scene.CreateObject("Requests");
        manager = &managerObject->AddComponent<RequestManager>();
        host = &scene.CreateObject("VictoryScreen").AddComponent<ReviewHost>();
        scene.Frame(0.02);
    }
    FakeStoreReview& review() { return services.storeReview; }

    SceneObject* managerObject = nullptr;
    RequestManager* manager = nullptr;
    ReviewHost* host = nullptr;
};

// Calling RateUs just builds the routine. StartRoutine then runs it up to its first wait at once,
// which is why the log line and the request are expected before another frame passes.
TEST_F(RequestManagerTest, NothingHappensUntilTheRoutineRunsThenASuccessLaunchesTheFlow) {
    ASSERT_EQ(RequestManager::singletone, manager);
    Routine routine = RequestManager::singletone->RateUs();
    scene.Frame(0.02);
    EXPECT_EQ(review().requestCount, 0);
    EXPECT_FALSE(log.Has(LogLevel::Info, "RateUs"));

    host->StartRoutine(std::move(routine));
    EXPECT_EQ(log.Count(LogLevel::Info, "RateUs"), 1);
    EXPECT_EQ(review().requestCount, 1);
    EXPECT_EQ(manager->_reviewManager, &review());

    ASSERT_TRUE(review().CompleteRequest({ReviewErrorCode::NoError, ReviewInfo{42}}));
    scene.Frame(0.02);
    ASSERT_EQ(review().launches, (std::vector<ReviewInfo>{ReviewInfo{42}}));
    ASSERT_TRUE(manager->_playReviewInfo);
    EXPECT_EQ(*manager->_playReviewInfo, ReviewInfo{42});

    // The launch's outcome is not examined: an error ends the routine just the same.
    ASSERT_TRUE(review().CompleteLaunch(ReviewErrorCode::ErrorUnknown));
    scene.Frame(0.02);
    EXPECT_FALSE(manager->_playReviewInfo);
    EXPECT_EQ(scene.RoutineCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Info, "RateUs"), 1);
}

// All three errors go through the same manager, so each pass must leave no running routine and no
// review info behind for the next one.
TEST_F(RequestManagerTest, AFailedRequestNeverLaunchesTheFlow) {
    for (ReviewErrorCode error : {ReviewErrorCode::StoreNotFound, ReviewErrorCode::InvalidRequest,
                                  ReviewErrorCode::ErrorUnknown}) {
        SCOPED_TRACE(static_cast<int>(error));
        host->StartRoutine(manager->RateUs());
        ASSERT_TRUE(review().CompleteRequest({error, std::nullopt}));
        Run(0.5);
        EXPECT_TRUE(review().launches.empty());
        EXPECT_FALSE(manager->_playReviewInfo);
        EXPECT_EQ(scene.RoutineCount(), 0u);
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

// The host survives and keeps the routine going after the manager is destroyed. Even a successful
// answer must then end it without a launch, since the manager's fields are gone.
TEST_F(RequestManagerTest, ARequestOutlivingItsManagerEndsWithoutLaunching) {
    host->StartRoutine(manager->RateUs());
    scene.Destroy(*managerObject);
    scene.Frame(0.02);
    EXPECT_EQ(RequestManager::singletone, nullptr);

    ASSERT_TRUE(review().CompleteRequest({ReviewErrorCode::NoError, ReviewInfo{7}}));
    scene.Frame(0.02);
    EXPECT_TRUE(review().launches.empty());
    EXPECT_EQ(scene.RoutineCount(), 0u);
}

}  // namespace
}  // namespace rb::test
