/*
 * Checks how a Joystick turns a press and drag into axes between -1 and 1, and when it lets go.
 * StickScene builds the stick near the bottom of the screen, runs a frame, then records its centre
 * and the canvas scale. Tests place the pointer relative to that centre, in pixels, and read the
 * axes after the frame each pointer call runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Joystick.hpp"
#include "platform/ui/UiFixture.hpp"

namespace rb {
using test::UiScene;

namespace {

// The stick and handle pointers lead into the scene owned by ui, so they are valid only as long as
// this struct.
struct StickScene {
    explicit StickScene(Vec2 screen) : ui(screen) {
        SceneObject& area = ui.Element("Stick", nullptr, {0.5f, 1}, {0, -150}, {200, 200});
        handle = &ui.Element("Handle", &area, {0.5f, 0.5f}, {}, {60, 60});
        stick = &area.AddComponent<Joystick>();
        stick->radius = 50;
        stick->deadZone = 0.2f;
        stick->handle = handle;
        ui.Frame();
        centre = ui.CentreOf(area);
        scale = ui.canvas->Scale();
    }
    UiScene ui;
    Joystick* stick = nullptr;
    SceneObject* handle = nullptr;
    Vec2 centre;
    float scale = 1;
};

}  // namespace

TEST(Joystick, AxesFollowADrag) {
    // Each axis of a unit vector along the diagonal, about 0.707.
    const float d = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Vec2 drag;  // from the centre, in reference units, screen y down
        float h, v;
    };
    // An axis is the drag divided by the radius of 50, with y flipped so that up is positive. The
    // limit applies to the length, so (100, -100) gives (d, d), not (1, 1). (5, -5) has length
    // 7.07, or 0.14 of the radius, under the dead zone of 0.2; 11 gives 0.22, passed on without
    // rescaling.
    const Case cases[] = {
        {"full right", {50, 0}, 1, 0},
        {"half left", {-25, 0}, -0.5f, 0},
        {"full up", {0, -50}, 0, 1},
        {"full down", {0, 50}, 0, -1},
        {"beyond the radius clamps", {120, 0}, 1, 0},
        {"diagonal beyond the radius", {100, -100}, d, d},
        {"inside the dead zone", {5, -5}, 0, 0},
        {"just past the dead zone", {11, 0}, 0.22f, 0},
        {"outside the area still steers", {0, 400}, 0, -1},
    };
    for (Vec2 screen : {Vec2{390, 844}, Vec2{1280, 720}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(int(screen.x)));
            StickScene s(screen);
            s.ui.Down(s.centre);
            EXPECT_TRUE(s.stick->IsHeld());
            // Drags are in reference units: at 1280 x 720 the scale is about 0.853, so a full
            // deflection of 50 is about 42.7 pixels.
            s.ui.Move(s.centre + c.drag * s.scale);
            EXPECT_NEAR(s.stick->Horizontal(), c.h, 1e-4f);
            EXPECT_NEAR(s.stick->Vertical(), c.v, 1e-4f);
            s.ui.Up(s.centre + c.drag * s.scale);
            EXPECT_EQ(s.stick->Direction(), (Vec2{0, 0})) << "back to 0 on release";
        }
    }
}

TEST(Joystick, PressOnTheAreaTakesTheStickAndTheHandleFollows) {
    StickScene s({390, 844});
    s.ui.Down(s.centre + Vec2{30, 0});
    EXPECT_NEAR(s.stick->Horizontal(), 0.6f, 1e-5f) << "the press itself steers";
    s.ui.Move(s.centre + Vec2{200, 0});
    Vec2 h = s.ui.CentreOf(*s.handle);
    EXPECT_NEAR(h.x, s.centre.x + 50, 1e-3f) << "handle stops at the radius";
    EXPECT_NEAR(h.y, s.centre.y, 1e-3f);
    s.ui.Up(s.centre + Vec2{200, 0});
    h = s.ui.CentreOf(*s.handle);
    EXPECT_NEAR(h.x, s.centre.x, 1e-3f) << "handle back in the middle";
}

TEST(Joystick, HidingTheStickWhileHeldReleasesIt) {
    StickScene s({390, 844});
    s.ui.Down(s.centre);
    s.ui.Move(s.centre + Vec2{50, 0});
    // Makes sure the stick is deflected, or the zero after hiding would prove nothing.
    ASSERT_EQ(s.stick->Horizontal(), 1.0f);
    s.stick->Owner().SetActive(false);
    EXPECT_EQ(s.stick->Direction(), (Vec2{0, 0}));
    s.stick->Owner().SetActive(true);
    // The pointer was never lifted, so this move still belongs to the press made before hiding.
    s.ui.Move(s.centre + Vec2{0, -50});
    EXPECT_EQ(s.stick->Direction(), (Vec2{0, 0})) << "the old press no longer steers";
    EXPECT_FALSE(s.stick->IsHeld());
}

TEST(Joystick, PressElsewhereDoesNotTakeTheStick) {
    StickScene s({390, 844});
    s.ui.Down({20, 20});
    s.ui.Move(s.centre + Vec2{50, 0});
    EXPECT_EQ(s.stick->Direction(), (Vec2{0, 0}));
}

}  // namespace rb
