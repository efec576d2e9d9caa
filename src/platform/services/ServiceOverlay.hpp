#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/UiRect.hpp"
#include "platform/input/PointerCover.hpp"

namespace rb {

class TestAdNetwork;
class LocalStoreReview;

/// The local services' own screens over the game, as a finger meets them: the banner strip,
/// the consent dialog, the rating dialog and the full-screen test ad (top to bottom: the ad
/// covers everything). It says where their controls are and what a press does; the renderer
/// draws them at the same places. It reads the services' state and keeps none of its own.
///
/// While the test ad or a dialog is up it takes every press, so the game under it never sees
/// one; a press on the banner is taken too. Controls: the ad's close button ("Close",
/// CloseTestAd) and its "Learn more" button (ClickTestAd); the consent dialog's "Accept"
/// (CloseConsentDialog); the rating dialog's stars ("1 star" to "5 stars"), "Not now" and
/// "Rate" (CloseRatingDialog).
class ServiceOverlay : public PointerCover {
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

    /// Either service may be null (not the local one); bannerUnitId names the banner shown.
    ServiceOverlay(TestAdNetwork* ads, LocalStoreReview* review, std::string bannerUnitId);

    /// True while the test ad, the consent dialog or the rating dialog is up.
    bool ModalShowing() const;
    /// True while any service screen, the banner included, is on screen.
    bool AnythingShowing() const;
    /// A press at point (pixels): true when a service screen takes it (and the game must not
    /// see it, nor its release); a control under it acts at once.
    bool Press(Vec2 point, Vec2 screen);

    bool TakePress(Vec2 point, Vec2 screen) override { return Press(point, screen); }
    bool Covers(Vec2 point, Vec2 screen) const override;
    std::vector<Control> Controls(Vec2 screen) const override;

    static Layout Place(Vec2 screen, bool bannerAtTop);

  protected:
    /// The banner is up: where (top or bottom) and in which colour.
    bool BannerShown(bool* atTop, Color* color) const;
    TestAdNetwork* ads_;
    LocalStoreReview* review_;
    std::string bannerUnitId_;
};

}  // namespace rb
