#pragma once

#include <string>

#include "platform/core/Math.hpp"
#include "platform/ui/UiRect.hpp"

namespace rb {

class TestAdNetwork;
class LocalStoreReview;
class UiPainter;

/// The local services' own screens, drawn over the game: the banner strip, the consent
/// dialog, the rating dialog and the full-screen test ad (top to bottom: the ad covers
/// everything). It reads the services' state and, for a press the front end hands it, calls
/// their close operations; it keeps no state of its own.
///
/// While the test ad or a dialog is up it takes every press, so the game under it never sees
/// one; a press on the banner is taken too. Controls: the ad's close button (CloseTestAd) and
/// its "Learn more" button (ClickTestAd); the consent dialog's "Accept" (CloseConsentDialog);
/// the rating dialog's stars, "Not now" and "Rate" (CloseRatingDialog).
class ServiceScreens {
  public:
    /// Where everything sits on a screen, in pixels.
    struct Layout {
        float scale = 1;
        UiRect banner;
        bool bannerAtTop = false;
        UiRect adClose, adLearnMore, adCard;
        UiRect consentCard, consentAccept;
        UiRect ratingCard, ratingLater, ratingRate;
        UiRect stars[5];
    };

    /// Either service may be null (not the local one); bannerUnitId names the banner to show.
    ServiceScreens(TestAdNetwork* ads, LocalStoreReview* review, std::string bannerUnitId);

    /// True while the test ad, the consent dialog or the rating dialog is up.
    bool ModalShowing() const;
    /// True while any service screen, the banner included, is on screen.
    bool AnythingShowing() const;
    /// Draws what is up. `now` is the services' clock (seconds) for the ad's countdown.
    void Paint(UiPainter& painter, Vec2 screen, double now) const;
    /// A press at point (pixels): true when a service screen takes it (and the game must not
    /// see it, nor its release); a control under it acts at once.
    bool Press(Vec2 point, Vec2 screen);

    static Layout Place(Vec2 screen, bool bannerAtTop);

  private:
    bool BannerShown(bool* atTop, Color* color) const;
    TestAdNetwork* ads_;
    LocalStoreReview* review_;
    std::string bannerUnitId_;
};

}  // namespace rb
