/*
 * Checks that scripted gestures come out of the input system as the frame-by-frame pointer states
 * a game would read. A gesture is queued on the finger first, then played one step per scene
 * frame, and the recorded states are compared with a written-out list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Finger.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"

namespace rb {
namespace {

// Per frame what the game reads of the pointer: "HPR" letters and the position.
std::vector<std::string> Play(const std::function<void(Finger&)>& gesture, int frames) {
    Scene scene;
    Input& in = scene.System<Input>();
    Finger finger(in);
    gesture(finger);
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        // The step comes before the frame, so its touch event is already visible in the state read
        // after that same frame.
        finger.Step();
        scene.Frame(0.02);
        const Vec2 p = in.PointerPosition();
        seen.push_back(std::string(in.PointerHeld() ? "H" : "-") +
                       (in.PointerPressed() ? "P" : "-") + (in.PointerReleased() ? "R" : "-") +
                       " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    // The frame count comes from the expected list, so a gesture that lasts longer than its list
    // is caught here.
    EXPECT_FALSE(finger.Busy());
    EXPECT_FALSE(finger.Touching());
    return seen;
}

TEST(Finger, GesturesReachTheGameAsOneTouchEventPerFrame) {
    struct Case {
        const char* name;
        std::function<void(Finger&)> gesture;
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {"tap",
         [](Finger& f) {
             f.Tap({10, 20});
         },
         {"HP- 10,20", "--R 10,20", "--- 10,20"}},
        {"hold",
         [](Finger& f) {
             // A hold of 3 covers the press and two more held frames; the release comes on the
             // fourth.
             f.Tap({10, 20}, 3);
         },
         {"HP- 10,20", "H-- 10,20", "H-- 10,20", "--R 10,20"}},
        {"drag and release",
         [](Finger& f) {
             // Three moves follow the press, each a third of the way: 30 right and 30 up the
             // list's y values, from 100 to 70, 40 and 10. The release then takes its own frame at
             // the end point.
             f.Drag({0, 100}, {90, 10}, 3);
         },
         {"HP- 0,100", "H-- 30,70", "H-- 60,40", "H-- 90,10", "--R 90,10"}},
        {"stick held over, then let go",
         [](Finger& f) {
             f.Press({50, 50});
             f.SlideTo({70, 50}, 2);
             f.Rest(1);
             f.Lift();
         },
         {"HP- 50,50", "H-- 60,50", "H-- 70,50", "H-- 70,50", "--R 70,50"}},
        {"a second touch lifts the first",
         [](Finger& f) {
             f.Press({5, 5});
             f.Tap({8, 8});
         },
         {"HP- 5,5", "--R 5,5", "HP- 8,8", "--R 8,8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Play(c.gesture, static_cast<int>(c.frames.size())), c.frames);
    }
}

}  // namespace
}  // namespace rb
