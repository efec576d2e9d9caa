/*
 * Paints the banner, consent dialog, rating dialog and test ad as layers, in that order, so a
 * later one covers what is below it. Paint changes no service state: it asks ads_ and review_ what
 * is showing, skips the part of a service that is null, and takes the main rectangles from one
 * Place call. Offsets and font sizes written here are multiplied by the layout's scale to keep in
 * step with those rectangles.
 */
#include "gfx/ServiceScreens.hpp"

#include <algorithm>
#include <cmath>

#include "gfx/UiPainter.hpp"
#include "platform/services/LocalStoreReview.hpp"
#include "platform/services/TestAdNetwork.hpp"

namespace rb {
namespace {

const Color kInk{0.13f, 0.14f, 0.18f, 1};
const Color kCard{0.97f, 0.97f, 0.99f, 1};
const Color kAccent{0.16f, 0.55f, 0.95f, 1};
const Color kWhite{1, 1, 1, 1};

}  // namespace

void ServiceScreens::Paint(UiPainter& p, Vec2 screen, double now) const {
    bool top = false;
    Color bannerColor;
    // Asked before Place, which needs to know the edge the banner sits at.
    bool banner = BannerShown(&top, &bannerColor);
    Layout l = Place(screen, top);
    const float s = l.scale;
    if (banner) {
        p.Rect(l.banner, bannerColor);
        // Brightness with weights that add up to 1, green counting most. A white strip scores 1
        // and gets dark ink; a pure green one scores 0.59 and gets white.
        float lum = 0.3f * bannerColor.r + 0.59f * bannerColor.g + 0.11f * bannerColor.b;
        Color ink = lum > 0.6f ? kInk : kWhite;
        UiRect tag{l.banner.x + 10 * s, l.banner.y + 13 * s, 28 * s, 24 * s};
        p.Rect(tag, {1, 0.8f, 0.2f, 1}, 4 * s);
        p.Label(tag, "Ad", 13 * s, kInk, Text::Align::Center, false);
        // With the strip at x 0 and scale 1, the tag ends at 38, the text starts at 48 and its box
        // stops 10 short of the strip's right edge.
        p.Label({tag.Right() + 10 * s, l.banner.y, l.banner.width - tag.Right() - 20 * s,
                 l.banner.height},
                "Test banner - Ragbots Test Network", 15 * s, ink, Text::Align::Left, false);
    }
    if (ads_ && ads_->IsConsentDialogShowing()) {
        // Dims the whole screen, the banner included, before the card goes on top.
        p.Rect({0, 0, screen.x, screen.y}, {0, 0, 0, 0.55f});
        p.Rect(l.consentCard, kCard, 18 * s);
        UiRect c = l.consentCard;
        p.Label({c.x, c.y + 22 * s, c.width, 36 * s}, "Your privacy", 26 * s, kInk,
                Text::Align::Center);
        p.Label({c.x + 24 * s, c.y + 72 * s, c.width - 48 * s, 100 * s},
                "This game shows ads from a test network. It collects no personal data.", 17 * s,
                {0.3f, 0.32f, 0.38f, 1}, Text::Align::Top);
        p.Rect(l.consentAccept, kAccent, 26 * s);
        p.Label(l.consentAccept, "Accept", 20 * s, kWhite, Text::Align::Center, false);
    }
    // Tested apart from the consent dialog, so if both are up, this one dims and covers the other.
    if (review_ && review_->IsRatingDialogShowing()) {
        p.Rect({0, 0, screen.x, screen.y}, {0, 0, 0, 0.55f});
        p.Rect(l.ratingCard, kCard, 18 * s);
        UiRect c = l.ratingCard;
        p.Label({c.x, c.y + 24 * s, c.width, 36 * s}, "Enjoying Ragbots?", 25 * s, kInk,
                Text::Align::Center);
        p.Label({c.x, c.y + 64 * s, c.width, 30 * s}, "Tap a star to rate it in the store.", 16 * s,
                {0.3f, 0.32f, 0.38f, 1}, Text::Align::Center);
        for (const UiRect& star : l.stars) p.Icon(star, U'\u2605', {1, 0.75f, 0.1f, 1});
        p.Rect(l.ratingLater, {0.88f, 0.89f, 0.92f, 1}, 25 * s);
        p.Label(l.ratingLater, "Not now", 18 * s, kInk, Text::Align::Center, false);
        p.Rect(l.ratingRate, kAccent, 25 * s);
        p.Label(l.ratingRate, "Rate", 18 * s, kWhite, Text::Align::Center, false);
    }
    if (ads_ && ads_->ShowingAd()) {
        const TestAdView& ad = *ads_->ShowingAd();
        bool rewarded = ad.adFormat == TestAdNetwork::kRewardedFormat;
        // Opaque, unlike the dialogs' dimming, so nothing painted earlier shows through.
        p.Rect({0, 0, screen.x, screen.y}, {0.07f, 0.08f, 0.12f, 1});
        UiRect c = l.adCard;
        p.Rect(c, rewarded ? Color{0.55f, 0.25f, 0.85f, 1} : Color{0.12f, 0.6f, 0.45f, 1}, 22 * s);
        p.Icon({c.x, c.y + 30 * s, c.width, 90 * s}, U'\u25B6', kWhite);
        p.Label({c.x, c.y + 140 * s, c.width, 44 * s}, "Test Ad", 36 * s, kWhite,
                Text::Align::Center);
        p.Label({c.x, c.y + 190 * s, c.width, 30 * s}, rewarded ? "Rewarded" : "Interstitial",
                20 * s, kWhite, Text::Align::Center);
        p.Label({c.x, c.y + 232 * s, c.width, 30 * s}, TestAdNetwork::kNetworkName, 15 * s,
                {1, 1, 1, 0.75f}, Text::Align::Center);
        p.Rect(l.adLearnMore, kAccent, 28 * s);
        p.Label(l.adLearnMore, "Learn more", 20 * s, kWhite, Text::Align::Center, false);
        double autoClose = ads_->Behaviour().autoCloseSeconds;
        std::string note = rewarded ? "Close the ad for your reward." : "Close the ad to go on.";
        // A time of zero or less means no countdown, and the note stays as it is.
        if (autoClose > 0) {
            // `now` and shownAt must come from the same clock. Rounding up keeps a second on show
            // until it has run out: 5 s to run, shown at 100 and now 102.3, leaves 2.7 and reads
            // 3. The max stops a late frame from showing a negative number.
            int left = static_cast<int>(std::ceil(std::max(0.0, autoClose - (now - ad.shownAt))));
            note += " It closes by itself in " + std::to_string(left) + "\u00A0s.";
        }
        p.Label({24 * s, l.adLearnMore.Bottom() + 24 * s, screen.x - 48 * s, 60 * s}, note, 15 * s,
                {1, 1, 1, 0.7f}, Text::Align::Top);
        // Half the width as corner radius makes a square button a disc.
        p.Rect(l.adClose, {1, 1, 1, 0.18f}, l.adClose.width * 0.5f);
        UiRect x = l.adClose;
        // 28% off each side leaves the cross the middle 44% of the button.
        float inset = x.width * 0.28f;
        p.Icon({x.x + inset, x.y + inset, x.width - 2 * inset, x.height - 2 * inset}, U'\u2715',
               kWhite);
    }
}

}  // namespace rb
