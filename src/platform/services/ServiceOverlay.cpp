/*
 * Lays out the local services' screens and turns presses on them into service calls. `Place`
 * computes every rectangle from the screen size and the banner edge alone, and `Press`, `Covers`
 * and `Controls` all use it, so hit areas and reported controls agree. What is showing is asked of
 * the services on each call, never remembered between calls.
 */
#include "platform/services/ServiceOverlay.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/services/LocalStoreReview.hpp"
#include "platform/services/TestAdNetwork.hpp"

namespace rb {
namespace {

UiRect Centered(Vec2 centre, float w, float h) {
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

}  // namespace

ServiceOverlay::ServiceOverlay(TestAdNetwork* ads, LocalStoreReview* review,
                               std::string bannerUnitId)
    : ads_(ads), review_(review), bannerUnitId_(std::move(bannerUnitId)) {}

ServiceOverlay::Layout ServiceOverlay::Place(Vec2 screen, bool bannerAtTop) {
    Layout l;
    // Sizes are given for a 390 x 844 screen and scaled by the tighter axis: 780 x 844 gives
    // min(2, 1) = 1.
    float s = std::min(screen.x / 390.0f, screen.y / 844.0f);
    // A zero or negative screen size would collapse or flip the rectangles, so it falls back to
    // scale 1.
    if (!std::isfinite(s) || s <= 0) s = 1;
    l.scale = s;
    float bannerH = 50 * s;
    l.bannerAtTop = bannerAtTop;
    l.banner = {0, bannerAtTop ? 0 : screen.y - bannerH, screen.x, bannerH};
    Vec2 c{screen.x * 0.5f, screen.y * 0.5f};
    l.adClose = {screen.x - 60 * s, 24 * s, 44 * s, 44 * s};
    l.adCard = Centered(c, std::min(330 * s, screen.x - 24 * s), 300 * s);
    l.adLearnMore = Centered({c.x, l.adCard.Bottom() + 60 * s}, 220 * s, 56 * s);
    l.consentCard = Centered(c, std::min(330 * s, screen.x - 24 * s), 240 * s);
    l.consentAccept = Centered({c.x, l.consentCard.Bottom() - 46 * s}, 200 * s, 52 * s);
    l.ratingCard = Centered(c, std::min(330 * s, screen.x - 24 * s), 290 * s);
    float buttonsY = l.ratingCard.Bottom() - 46 * s;
    // Centres 78 either side of the middle and widths of 140 leave a gap of 16 between the
    // buttons, before scaling.
    l.ratingLater = Centered({c.x - 78 * s, buttonsY}, 140 * s, 50 * s);
    l.ratingRate = Centered({c.x + 78 * s, buttonsY}, 140 * s, 50 * s);
    for (int i = 0; i < 5; ++i)
        l.stars[i] = Centered({c.x + static_cast<float>(i - 2) * 52 * s, l.ratingCard.y + 140 * s},
                              48 * s, 48 * s);
    return l;
}

// Writes `atTop` and `color` only when it returns true, so callers initialise `atTop` before
// passing it.
bool ServiceOverlay::BannerShown(bool* atTop, Color* color) const {
    if (!ads_ || bannerUnitId_.empty()) return false;
    std::optional<BannerView> b = ads_->Banner(bannerUnitId_);
    if (!b || !b->shown) return false;
    BannerPosition p = b->position;
    *atTop = p == BannerPosition::TopLeft || p == BannerPosition::TopCenter ||
             p == BannerPosition::TopRight;
    // A background alpha of 0 or less selects the dark grey default; any other alpha is replaced
    // by 1, so the strip is opaque.
    AdColor bg = b->backgroundColor;
    *color = bg.a > 0 ? Color{bg.r, bg.g, bg.b, 1} : Color{0.1f, 0.1f, 0.12f, 1};
    return true;
}

bool ServiceOverlay::ModalShowing() const {
    return (ads_ && (ads_->ShowingAd() || ads_->IsConsentDialogShowing())) ||
           (review_ && review_->IsRatingDialogShowing());
}

bool ServiceOverlay::AnythingShowing() const {
    bool top = false;
    Color c;
    return ModalShowing() || BannerShown(&top, &c);
}

bool ServiceOverlay::Press(Vec2 point, Vec2 screen) {
    bool top = false;
    Color bannerColor;
    bool banner = BannerShown(&top, &bannerColor);
    Layout l = Place(screen, top);
    // The order ad, rating, consent decides who gets the press when several are up, and `Controls`
    // must keep the same order. Each branch returns true even when no control was hit, which keeps
    // the press from the game.
    if (ads_ && ads_->ShowingAd()) {
        if (l.adClose.Contains(point))
            ads_->CloseTestAd();
        else if (l.adLearnMore.Contains(point))
            ads_->ClickTestAd();
        return true;
    }
    if (review_ && review_->IsRatingDialogShowing()) {
        bool hit = l.ratingLater.Contains(point) || l.ratingRate.Contains(point);
        // Stars and both buttons have the same effect: the dialog closes and the choice is not
        // passed on.
        for (const UiRect& star : l.stars) hit = hit || star.Contains(point);
        if (hit) review_->CloseRatingDialog();
        return true;
    }
    if (ads_ && ads_->IsConsentDialogShowing()) {
        if (l.consentAccept.Contains(point)) ads_->CloseConsentDialog();
        return true;
    }
    // A press on the banner is swallowed but triggers nothing.
    return banner && l.banner.Contains(point);
}

bool ServiceOverlay::Covers(Vec2 point, Vec2 screen) const {
    if (ModalShowing()) return true;
    bool top = false;
    Color color;
    return BannerShown(&top, &color) && Place(screen, top).banner.Contains(point);
}

// Lists only the controls of the topmost screen, because `Press` ignores those beneath it; the
// banner appears only when no modal is up.
std::vector<PointerCover::Control> ServiceOverlay::Controls(Vec2 screen) const {
    bool top = false;
    Color color;
    const bool banner = BannerShown(&top, &color);
    const Layout l = Place(screen, top);
    std::vector<Control> out;
    if (ads_ && ads_->ShowingAd()) {
        out.push_back({"Close", l.adClose});
        out.push_back({"Learn more", l.adLearnMore});
        return out;
    }
    if (review_ && review_->IsRatingDialogShowing()) {
        for (int i = 0; i < 5; ++i)
            out.push_back({std::to_string(i + 1) + (i == 0 ? " star" : " stars"), l.stars[i]});
        out.push_back({"Not now", l.ratingLater});
        out.push_back({"Rate", l.ratingRate});
        return out;
    }
    if (ads_ && ads_->IsConsentDialogShowing()) {
        out.push_back({"Accept", l.consentAccept});
        return out;
    }
    if (banner) out.push_back({"Banner", l.banner});
    return out;
}

}  // namespace rb
