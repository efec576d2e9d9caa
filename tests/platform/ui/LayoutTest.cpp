/*
 * Checks where RectLayout puts elements on the screen and how Canvas picks its scale. Expected
 * pixels come from the parent's rectangle, the anchor, and the offset and size multiplied by the
 * canvas scale. Several tests change a layout, scale or transform and read the rectangle at once,
 * with no frame between. A change of screen size is different: it shows only after the next frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/ui/UiFixture.hpp"

namespace rb {
using test::UiScene;

namespace {

struct ScreenCase {
    const char* name;
    Vec2 size;
    float scale;  // expected canvas scale for the 390 x 844 reference
};
const ScreenCase kScreens[] = {
    {"phone portrait", {390, 844}, 1.0f},
    {"desktop window", {1280, 720}, 720.0f / 844.0f},
    {"tall phone, double density", {780, 1688}, 2.0f},
    {"tablet landscape", {2048, 1536}, 1536.0f / 844.0f},
};

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

TEST(Layout, AnchoredElementsStayOnScreenInPortraitAndLandscape) {
    for (const ScreenCase& s : kScreens) {
        SCOPED_TRACE(s.name);
        UiScene ui(s.size);
        EXPECT_FLOAT_EQ(ui.canvas->Scale(), s.scale);
        const UiRect screen{0, 0, s.size.x, s.size.y};
        struct Corner {
            Vec2 anchor;
            Vec2 inward;
            Vec2 expectedCorner;  // pixel corner of the screen the element hugs
        };
        const Corner corners[] = {
            {{0, 0}, {10, 10}, {0, 0}},
            {{1, 0}, {-10, 10}, {s.size.x, 0}},
            {{0, 1}, {10, -10}, {0, s.size.y}},
            {{1, 1}, {-10, -10}, {s.size.x, s.size.y}},
        };
        for (const Corner& c : corners) {
            SceneObject& o = ui.Element("Corner", nullptr, c.anchor, c.inward, {80, 40});
            RectLayout& l = *o.GetComponent<RectLayout>();
            // With the pivot on the anchored corner, the offset measures the gap between that
            // corner and the screen's. At 1280 x 720 the top right element ends 8.53 pixels from
            // the right edge.
            l.pivot = c.anchor;
            UiRect r = l.ScreenRect();
            EXPECT_TRUE(r.Within(screen));
            EXPECT_NEAR(r.width, 80 * s.scale, 1e-3f);
            Vec2 nearest{c.anchor.x == 0 ? r.Left() : r.Right(),
                         c.anchor.y == 0 ? r.Top() : r.Bottom()};
            ExpectNear(nearest, c.expectedCorner + c.inward * s.scale);
        }
        // Centred content authored inside the reference width stays whole and centred.
        SceneObject& panel = ui.Element("Panel", nullptr, {0.5f, 0.5f}, {}, {370, 300});
        UiRect p = panel.GetComponent<RectLayout>()->ScreenRect();
        EXPECT_TRUE(p.Within(screen));
        ExpectNear(p.Center(), s.size * 0.5f);
        // A bar stretched across the top with a 10-unit margin each side.
        SceneObject& bar = ui.Element("Bar", nullptr, {0, 0}, {0, 30}, {-20, 60});
        RectLayout& bl = *bar.GetComponent<RectLayout>();
        // Once the anchors span the width, size.x is added to that span instead of being the width
        // itself: -20 leaves the bar 20 units narrower, 10 on each side because pivot and offset
        // are centred.
        bl.anchorMax = {1, 0};
        bl.pivot = {0.5f, 0.5f};
        UiRect b = bl.ScreenRect();
        EXPECT_TRUE(b.Within(screen));
        EXPECT_NEAR(b.Left(), 10 * s.scale, 1e-3f);
        EXPECT_NEAR(b.Right(), s.size.x - 10 * s.scale, 1e-2f);
    }
}

TEST(Layout, ScaleModes) {
    struct Case {
        const char* mode;
        float match;
        Vec2 screen;
        float expected;
    };
    // At 1280 x 720 the width ratio is 3.28 and the height ratio 0.853: "expand" takes the
    // smaller, "shrink" the larger, and "match" goes from width at 0 to height at 1. Halfway
    // between 2 and 0.5 is sqrt(2 * 0.5) = 1, where a plain average would give 1.25.
    const Case cases[] = {
        {"expand", 0, {1280, 720}, 720.0f / 844.0f},
        {"shrink", 0, {1280, 720}, 1280.0f / 390.0f},
        {"match", 0, {1280, 720}, 1280.0f / 390.0f},
        {"match", 1, {1280, 720}, 720.0f / 844.0f},
        {"match", 0.5f, {780, 422}, 1.0f},  // width x2, height x0.5: geometric mean
        {"fixed", 0, {1280, 720}, 1.5f},
        {"bogus", 0, {1280, 720}, 720.0f / 844.0f},
    };
    // Must exist before the loop, as the error is logged while Scale runs for the unknown mode.
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Canvas canvas;
        canvas.scaleMode = c.mode;
        canvas.matchHeight = c.match;
        // Set for every case, but only "fixed" is expected to return it.
        canvas.pixelsPerUnit = 1.5f;
        EXPECT_NEAR(canvas.Scale(c.screen), c.expected, 1e-5f);
    }
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Canvas on '?': unknown scale mode 'bogus', using \"expand\""));
}

TEST(Layout, ChildrenFollowTheirParentAndItsScale) {
    UiScene ui;
    SceneObject& panel = ui.Element("Panel", nullptr, {0.5f, 0.5f}, {}, {200, 100});
    SceneObject& fill = ui.Element("Fill", &panel, {0, 0}, {}, {-20, -20});
    RectLayout& fl = *fill.GetComponent<RectLayout>();
    fl.anchorMax = {1, 1};
    EXPECT_EQ(fl.ScreenRect(), (UiRect{105, 382, 180, 80})) << "stretched with a 10 margin";

    panel.GetTransform().SetLocalScale({2, 2, 1});  // a pulsing tween, say
    EXPECT_EQ(panel.GetComponent<RectLayout>()->ScreenRect(), (UiRect{-5, 322, 400, 200}));
    // The panel's centre (195, 422) stays put while the fill doubles from 180 x 80 to 360 x 160,
    // so its left edge is 195 - 180 = 15 and its top 422 - 80 = 342. The margin doubles to 20 as
    // well.
    EXPECT_EQ(fl.ScreenRect(), (UiRect{15, 342, 360, 160})) << "scaled about the parent's pivot";
}

TEST(Layout, TransformTracksThePivotAndMovesTheElement) {
    UiScene ui;
    SceneObject& row = ui.Element("Row", nullptr, {0.5f, 1}, {0, -100}, {390, 120});
    SceneObject& card = ui.Element("Card", &row, {0, 0.5f}, {60, 0}, {100, 100});
    // A badge authored elsewhere, with other anchors.
    SceneObject& badge = ui.Element("Badge", &row, {1, 0}, {-20, 20}, {40, 40});
    ui.Frame();
    Vec2 cardCentre = ui.CentreOf(card);

    // Laying one element over another by world position, as game code does.
    badge.GetTransform().SetPosition(card.GetTransform().Position());
    ExpectNear(ui.CentreOf(badge), cardCentre);
    // The badge's anchor now refers to the 100 x 100 card instead of the 390 x 120 row, yet its
    // place on the screen must not change.
    badge.SetParent(&card, true);
    ExpectNear(ui.CentreOf(badge), cardCentre);
    // Checked again after a frame, so that updating the layout does not pull the badge back to its
    // authored place.
    ui.Frame();
    ExpectNear(ui.CentreOf(badge), cardCentre);

    // Restoring a recorded local position restores the place.
    Vec3 start = card.GetTransform().LocalPosition();
    card.GetTransform().SetLocalPosition(start + Vec3{30, 0, 0});
    ExpectNear(ui.CentreOf(card), cardCentre + Vec2{30, 0});
    card.GetTransform().SetLocalPosition(start);
    ExpectNear(ui.CentreOf(card), cardCentre);
}

TEST(Layout, ScreenChangeMovesAnchoredElementsAtTheNextFrame) {
    UiScene ui;
    SceneObject& pause = ui.Element("Pause", nullptr, {1, 0}, {-40, 40}, {60, 60});
    ui.Frame();
    ExpectNear(ui.CentreOf(pause), {350, 40});
    ui.input().SetScreenSize(1280, 720);
    EXPECT_EQ(ui.input().ScreenSize(), (Vec2{390, 844})) << "applied at the input phase";
    ui.Frame();
    float s = 720.0f / 844.0f;
    // The offset of 40 units shrinks to about 34.1 pixels and is measured from the new right edge,
    // giving about (1245.9, 34.1).
    ExpectNear(ui.CentreOf(pause), {1280 - 40 * s, 40 * s});
}

}  // namespace rb
