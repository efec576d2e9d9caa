/*
 * Walks the in-app review flow from request to launch to a closed dialog, with time and callbacks
 * driven by hand. A request yields review information that the launch must present, and both
 * finish through the queue and not inside the call. Further tests cover the automatic close, the
 * dialog quota, a failing request and information that no request handed out.
 */
#include <gtest/gtest.h>

#include "ManualClock.hpp"
#include "platform/services/LocalStoreReview.hpp"

namespace rb {
namespace {

// The review object is built by Make so that each test can choose its settings. It is declared
// after the clock and queue it uses, so it is destroyed before them.
class LocalStoreReviewTest : public ::testing::Test {
  protected:
    void Make(LocalStoreReviewSettings settings) {
        review = std::make_unique<LocalStoreReview>(queue, clock.Fn(), settings);
    }
    // The order matters: Tick must see the new time, and the pump then delivers what Tick posted
    // within the same frame.
    void Frame(double seconds) {
        clock.now += seconds;
        review->Tick();
        queue.Pump();
    }
    // Request then launch, the way the game's rate-us routine does; returns the launch.
    std::shared_ptr<ReviewLaunchOp> RequestAndLaunch() {
        auto request = review->RequestReviewFlow();
        Frame(0.02);
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Result().error, ReviewErrorCode::NoError);
        return review->LaunchReviewFlow(*request->Result().info);
    }

    test::ManualClock clock;
    GameThreadQueue queue;
    std::unique_ptr<LocalStoreReview> review;
};

TEST_F(LocalStoreReviewTest, RequestThenLaunchShowsTheDialogUntilItIsClosed) {
    LocalStoreReviewSettings settings;
    // Zero turns the automatic close off, which is why the dialog is still open after 100 seconds.
    settings.autoCloseSeconds = 0.0;
    Make(settings);
    auto request = review->RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());  // never inside the call
    bool notified = false;
    request->OnDone([&](const ReviewRequestResult& r) { notified = r.info.has_value(); });
    queue.Pump();
    EXPECT_TRUE(notified);

    auto launch = review->LaunchReviewFlow(*request->Result().info);
    EXPECT_TRUE(review->IsRatingDialogShowing());
    Frame(100.0);
    EXPECT_FALSE(launch->IsDone());
    // The dialog disappears at once, but the launch completes at the next pump.
    review->CloseRatingDialog();
    EXPECT_FALSE(review->IsRatingDialogShowing());
    EXPECT_FALSE(launch->IsDone());
    queue.Pump();
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Result(), ReviewErrorCode::NoError);
}

TEST_F(LocalStoreReviewTest, DialogClosesByItselfAfterTheTimeout) {
    LocalStoreReviewSettings settings;
    settings.autoCloseSeconds = 3.0;
    Make(settings);
    auto launch = RequestAndLaunch();
    Frame(2.0);
    EXPECT_TRUE(review->IsRatingDialogShowing());
    // The total is now 3 seconds, and reaching the timeout is enough to close the dialog.
    Frame(1.0);
    EXPECT_TRUE(launch->IsDone());
    EXPECT_FALSE(review->IsRatingDialogShowing());
}

TEST_F(LocalStoreReviewTest, LaunchOverTheQuotaShowsNothingAndSucceeds) {
    LocalStoreReviewSettings settings;
    settings.quota = 1;
    Make(settings);
    RequestAndLaunch();
    review->CloseRatingDialog();
    Frame(0.02);
    // The request still succeeds over the quota of 1. The launch shows nothing and reports no
    // error, so the caller cannot tell from its result.
    auto second = RequestAndLaunch();
    EXPECT_FALSE(review->IsRatingDialogShowing());
    EXPECT_FALSE(second->IsDone());
    queue.Pump();
    EXPECT_EQ(second->Result(), ReviewErrorCode::NoError);
    EXPECT_EQ(review->DialogsShown(), 1);
}

TEST_F(LocalStoreReviewTest, FailedRequestGivesNoInformationAndForeignInformationIsRefused) {
    Make({});
    review->SetRequestError(ReviewErrorCode::StoreNotFound);
    auto request = review->RequestReviewFlow();
    queue.Pump();
    EXPECT_EQ(request->Result().error, ReviewErrorCode::StoreNotFound);
    EXPECT_FALSE(request->Result().info.has_value());

    // This value was not handed out by a request, so the launch is refused with an error and no
    // dialog is counted.
    auto launch = review->LaunchReviewFlow(ReviewInfo{12345});
    queue.Pump();
    EXPECT_EQ(launch->Result(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(review->DialogsShown(), 0);
}

}  // namespace
}  // namespace rb
