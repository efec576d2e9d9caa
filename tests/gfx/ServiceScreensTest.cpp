/*
 * Tests the overlay that draws the test ad, banner, consent and rating dialogs and decides which
 * presses they swallow. What is showing lives in the ad network and review service: tests change
 * it there, then ask ServiceScreens to paint, list controls or take a press, and check the
 * services again. Both services run on a hand-driven clock and a shared queue, so requests need
 * Pump before their results can be relied on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/ServiceScreens.hpp"
#include "gfx/UiPainter.hpp"
#include "platform/services/GameThreadQueue.hpp"
#include "platform/services/LocalStoreReview.hpp"
#include "platform/services/TestAdNetwork.hpp"

namespace rb {
namespace {

class ServiceScreensTest : public ::testing::Test {
  protected:
    static constexpr const char* kBanner = "0123456789abcdef";
    static constexpr const char* kInterstitial = "fedcba9876543210";

    ServiceScreensTest() {
        ads.SetSdkKey(std::string(86, 'k'));
        ads.Initialize();
        Pump();
    }
    // The services tick before the queue is pumped, so work a tick queues can run within the same
    // call.
    void Pump() {
        ads.Tick();
        review.Tick();
        queue.Pump();
    }
    // Loading and showing are separate steps with a Pump after each, and the clock moves on 1
    // second in between so the load can finish. A failed ASSERT here leaves only this helper; the
    // calling test carries on.
    void ShowAd() {
        ads.LoadInterstitial(kInterstitial);
        now += 1;
        Pump();
        ads.ShowInterstitial(kInterstitial);
        Pump();
        ASSERT_TRUE(ads.ShowingAd());
    }
    // Uses a new painter on each call, so the count covers one paint alone and 0 means nothing was
    // drawn.
    std::size_t PaintedVertices() {
        UiPainter painter(nullptr);
        screens.Paint(painter, screen, now);
        return painter.Vertices().size();
    }
    static Vec2 Centre(UiRect r) { return r.Center(); }

    // Members initialise in this order, and later ones use earlier ones: ads takes queue and
    // behaviour, screens points to ads and review, and layout is placed from screen. Keep that
    // order when adding or moving any.
    GameThreadQueue queue;
    double now = 0;
    TestAdNetworkSettings behaviour = [] {
        TestAdNetworkSettings b;
        b.autoCloseSeconds = 0;  // only a press closes
        return b;
    }();
    // The clock reads now through this, so time stands still unless a test advances it.
    TestAdNetwork ads{queue, [this] { return now; }, behaviour};
    LocalStoreReview review{queue, [this] { return now; }, LocalStoreReviewSettings{1, 0, {}}};
    ServiceScreens screens{&ads, &review, kBanner};
    Vec2 screen{390, 844};
    ServiceScreens::Layout layout = ServiceScreens::Place(screen, false);
};

TEST_F(ServiceScreensTest, NothingUpLetsPressesThrough) {
    EXPECT_FALSE(screens.AnythingShowing());
    EXPECT_FALSE(screens.Press({195, 422}, screen));
    EXPECT_EQ(PaintedVertices(), 0u);
}

TEST_F(ServiceScreensTest, TheTestAdTakesEveryPressAndClosesOnlyFromItsCloseButton) {
    ShowAd();
    EXPECT_TRUE(screens.ModalShowing());
    EXPECT_GT(PaintedVertices(), 0u);
    // A press in the middle is swallowed, so it can't reach the game below, yet the ad stays up.
    EXPECT_TRUE(screens.Press({195, 422}, screen));
    EXPECT_TRUE(ads.ShowingAd());
    EXPECT_TRUE(screens.Press(Centre(layout.adClose), screen));
    EXPECT_FALSE(ads.ShowingAd());
    EXPECT_FALSE(screens.Press({195, 422}, screen));
}

TEST_F(ServiceScreensTest, DialogsCloseFromTheirButtons) {
    ads.ShowConsentDialog();
    // 80 units above the card's centre, away from the accept button: the dialog takes the press
    // but stays open.
    EXPECT_TRUE(screens.Press(Centre(layout.consentCard) + Vec2{0, -80}, screen));
    EXPECT_TRUE(ads.IsConsentDialogShowing());
    EXPECT_TRUE(screens.Press(Centre(layout.consentAccept), screen));
    EXPECT_FALSE(ads.IsConsentDialogShowing());

    auto request = review.RequestReviewFlow();
    Pump();
    // Result is read just below, so the request must have completed first.
    ASSERT_TRUE(request->IsDone());
    review.LaunchReviewFlow(*request->Result().info);
    ASSERT_TRUE(review.IsRatingDialogShowing());
    EXPECT_TRUE(screens.Press({5, 5}, screen));
    EXPECT_TRUE(review.IsRatingDialogShowing());
    EXPECT_TRUE(screens.Press(Centre(layout.stars[4]), screen));
    EXPECT_FALSE(review.IsRatingDialogShowing());
}

TEST_F(ServiceScreensTest, TheBannerTakesPressesOnItsStripOnly) {
    ads.CreateBanner(kBanner, BannerPosition::BottomCenter);
    EXPECT_FALSE(screens.AnythingShowing());  // created, not shown yet
    ads.ShowBanner(kBanner);
    EXPECT_TRUE(screens.AnythingShowing());
    EXPECT_FALSE(screens.ModalShowing());
    // y = 830 is 14 units above the bottom edge of the 844 high screen, inside the banner's strip.
    EXPECT_TRUE(screens.Press({195, 830}, screen));
    EXPECT_FALSE(screens.Press({195, 422}, screen));
    EXPECT_GT(PaintedVertices(), 0u);
}

TEST_F(ServiceScreensTest, TheControlsOnScreenAreNamedWhereTheyAreDrawn) {
    using Captions = std::vector<std::string>;
    auto captions = [&] {
        Captions out;
        // Keeps the order Controls returns; the checks below rely on the close button coming
        // first.
        for (const PointerCover::Control& c : screens.Controls(screen)) out.push_back(c.caption);
        return out;
    };
    EXPECT_EQ(captions(), Captions{});
    ads.CreateBanner(kBanner, BannerPosition::BottomCenter);
    ads.ShowBanner(kBanner);
    EXPECT_EQ(captions(), Captions{"Banner"});
    EXPECT_TRUE(screens.Covers({195, 830}, screen));
    EXPECT_FALSE(screens.Covers({195, 422}, screen));
    ShowAd();
    // The banner was never hidden, but while the ad is up its control drops out of the list, as
    // presses can't reach it.
    EXPECT_EQ(captions(), (Captions{"Close", "Learn more"}));
    EXPECT_EQ(screens.Controls(screen).front().rect, layout.adClose);
    // The same point was uncovered when only the banner showed; the ad covers the whole screen.
    EXPECT_TRUE(screens.Covers({195, 422}, screen));
    // Pressing where "Close" is closes the ad.
    EXPECT_TRUE(screens.TakePress(screens.Controls(screen).front().rect.Center(), screen));
    EXPECT_FALSE(ads.ShowingAd());
}

}  // namespace
}  // namespace rb
