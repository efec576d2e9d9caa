/*
 * Checks how Input turns queued pointer, focus, pause and screen events into the state a game
 * reads. Calls such as PointerDown only queue; the next Scene::Frame works the queue off in its
 * input phase and leaves for a later frame what must not share one, such as a press and its
 * release. Tests therefore queue, run a frame and then read the state. Others cover calls to
 * components, rejected values, the queue limit and a PointerCover that keeps presses from the
 * game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputRecorder.hpp"
#include "platform/input/PointerCover.hpp"

namespace rb {

namespace {

using Kind = InputEvent::Kind;

/// Records the application focus and pause calls it receives.
class AppProbe : public ComponentOf<AppProbe> {
  public:
    static constexpr const char* kTypeName = "AppProbe";
    std::vector<std::string> calls;
    void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
};

/// "HPR" letters for held, pressed, released ('-' when not).
std::string State(const Input& in) {
    return std::string(in.PointerHeld() ? "H" : "-") + (in.PointerPressed() ? "P" : "-") +
           (in.PointerReleased() ? "R" : "-");
}

/// Writes the pointer state in every OnFrame and presses during its second frame.
struct Reader : ComponentOf<Reader> {
    static constexpr const char* kTypeName = "Reader";
    std::vector<std::string> log;
    // Must be set before the first frame, as OnFrame uses it without a check.
    Input* in = nullptr;
    void OnFrame() override {
        log.push_back(State(*in) + " " + std::to_string(int(in->PointerPosition().x)));
        // The length is taken after the push, so this runs in the second frame, and the press
        // shows up in the third as "HP- 50".
        if (log.size() == 2) in->PointerDown(50, 60);
    }
};

InputEvent Down(float x = 10, float y = 20) {
    return {Kind::PointerDown, {x, y}, false};
}
InputEvent Up(float x = 10, float y = 20) {
    return {Kind::PointerUp, {x, y}, false};
}
InputEvent Blur() {
    return {Kind::Focus, {}, false};
}
InputEvent Pause() {
    return {Kind::Pause, {}, true};
}

}  // namespace

TEST(Input, PressedHeldAndReleasedHoldForExactlyOneFrameEach) {
    struct Case {
        const char* name;
        std::vector<std::vector<InputEvent>> framesEvents;  // events queued before each frame
        std::vector<std::string> states;                    // state during each frame
    };
    // Of two taps queued together, one press or release is applied per frame: HP-, --R, HP-, --R.
    // A release followed by a press is split in the same way, showing --R first and HP- a frame
    // later.
    const Case cases[] = {
        {"press, hold, release",
         {{Down()}, {}, {}, {Up()}, {}},
         {"HP-", "H--", "H--", "--R", "---"}},
        {"tap shorter than a frame", {{Down(), Up()}, {}, {}}, {"HP-", "--R", "---"}},
        {"two taps in one frame",
         {{Down(), Up(), Down(), Up()}, {}, {}, {}, {}},
         {"HP-", "--R", "HP-", "--R", "---"}},
        {"release then press in one frame", {{Down()}, {Up(), Down()}, {}}, {"HP-", "--R", "HP-"}},
        {"second press while held ignored", {{Down()}, {Down()}, {Up()}}, {"HP-", "H--", "--R"}},
        {"release without press ignored", {{Up()}, {}}, {"---", "---"}},
        {"losing focus releases", {{Down()}, {Blur()}, {}}, {"HP-", "--R", "---"}},
        {"pausing releases, even in the press frame",
         {{Down(), Pause()}, {}, {}},
         {"HP-", "--R", "---"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case, so a pointer left held by one row cannot reach the next.
        Scene scene;
        Input& in = scene.System<Input>();
        std::vector<std::string> seen;
        for (std::size_t f = 0; f < c.states.size(); ++f) {
            // The states set how many frames run; frames past the end of the event list get no
            // input.
            if (f < c.framesEvents.size())
                for (const InputEvent& e : c.framesEvents[f]) in.Queue(e);
            scene.Frame(0.02);
            seen.push_back(State(in));
        }
        EXPECT_EQ(seen, c.states);
    }
}

TEST(Input, EventsTakeEffectAtTheNextInputPhaseNotMidFrame) {
    Scene scene;
    Input& in = scene.System<Input>();
    Reader& reader = scene.CreateObject("o").AddComponent<Reader>();
    reader.in = &in;
    for (int i = 0; i < 4; ++i) scene.Frame(0.02);
    EXPECT_EQ(reader.log, (std::vector<std::string>{"--- 0", "--- 0", "HP- 50", "H-- 50"}));
}

TEST(Input, FocusAndPauseReachTheComponentsOnChangeOnly) {
    Scene scene;
    Input& in = scene.System<Input>();
    AppProbe& probe = scene.CreateObject("o").AddComponent<AppProbe>();
    in.SetFocus(false);
    in.SetFocus(false);
    scene.Frame(0.02);
    EXPECT_FALSE(in.HasFocus());
    // Both changes fall in one frame and still arrive as two calls, so a brief pause is not lost.
    in.SetPaused(true);
    in.SetPaused(false);
    in.SetFocus(true);
    scene.Frame(0.02);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(in.HasFocus());
    EXPECT_FALSE(in.IsPaused());
}

TEST(Input, BadValuesAreDroppedWithAnErrorLine) {
    Scene scene;
    Input& in = scene.System<Input>();
    LogCapture log;
    in.PointerDown(std::nanf(""), 3);
    in.PointerMove(1, INFINITY);
    // Before the first frame a size is applied at once and later it is queued, so a bad one is
    // tried on both paths.
    in.SetScreenSize(0, 100);
    scene.Frame(0.02);
    in.SetScreenSize(100, -1);
    scene.Frame(0.02);
    EXPECT_EQ(State(in), "---");
    EXPECT_EQ(in.ScreenSize(), (Vec2{390, 844}));
    // One line for each of the four bad calls: NaN, infinity, a zero width and a negative height.
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 4u);
}

TEST(Input, ScreenSizeBeforeTheFirstFrameAppliesAtOnce) {
    Scene scene;
    Input& in = scene.System<Input>();
    in.SetScreenSize(1280, 720);
    EXPECT_EQ(in.ScreenSize(), (Vec2{1280, 720}));
    scene.Frame(0.02);
    in.SetScreenSize(800, 600);
    EXPECT_EQ(in.ScreenSize(), (Vec2{1280, 720}));
    scene.Frame(0.02);
    EXPECT_EQ(in.ScreenSize(), (Vec2{800, 600}));
}

TEST(Input, AFloodOfEventsIsBounded) {
    Scene scene;
    Input& in = scene.System<Input>();
    LogCapture log;
    for (int i = 0; i < 100000; ++i) in.PointerMove(float(i), 1);
    EXPECT_EQ(in.QueuedCount(), 1u) << "moves in a row keep only the last";
    // One move is already waiting, so kMaxQueued - 1 of these fit and the rest are dropped, with a
    // single error line for them all.
    for (std::size_t i = 0; i < 2 * Input::kMaxQueued; ++i) in.Queue(i % 2 ? Up() : Down());
    EXPECT_EQ(in.QueuedCount(), Input::kMaxQueued);
    EXPECT_EQ(log.Count(LogLevel::Error, "Input: too many events waiting; dropping new ones"), 1);
    scene.Frame(0.02);
    // The last move and the first press at (10,20) are handled in the same frame, so the press
    // decides the position.
    EXPECT_EQ(in.PointerPosition(), (Vec2{10, 20}));
}

}  // namespace rb

namespace rb {
namespace {

// A cover over the left half of the screen that counts the presses it takes.
class HalfCover : public PointerCover {
  public:
    int taken = 0;
    bool TakePress(Vec2 p, Vec2 screen) override {
        // Asks Covers so that both answers agree. With a width of 390 the border is 195, itself
        // not covered: 10 and 20 are inside, 300 is outside.
        if (!Covers(p, screen)) return false;
        ++taken;
        return true;
    }
    bool Covers(Vec2 p, Vec2 screen) const override { return p.x < screen.x * 0.5f; }
    std::vector<Control> Controls(Vec2) const override { return {}; }
};

}  // namespace

TEST(Input, APressTheCoverTakesNeverReachesTheGameNorDoesWhatFollowsIt) {
    Scene scene;
    Input& in = scene.System<Input>();
    HalfCover cover;
    in.SetCover(&cover);
    in.StartRecording(std::make_unique<InputRecorder>());
    std::vector<std::string> seen;
    auto frame = [&] {
        scene.Frame(0.02);
        // The x is logged too, to show that a taken press and its moves leave the game's pointer
        // position alone.
        seen.push_back(State(in) + " " + std::to_string(int(in.PointerPosition().x)));
    };
    // On the cover, dragged out over the game and released there: the game sees nothing.
    in.PointerDown(10, 10);
    frame();
    in.PointerMove(300, 10);
    frame();
    in.PointerUp(300, 10);
    frame();
    // Beside it the press is the game's, and so are its moves onto the cover and the release.
    in.PointerDown(300, 10);
    frame();
    in.PointerMove(20, 10);
    frame();
    in.PointerUp(20, 10);
    frame();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"--- 0", "--- 0", "--- 0", "HP- 300", "H-- 20", "--R 20"}));
    EXPECT_EQ(cover.taken, 1);
    // The taken press is in the recording, so a replay under the same cover takes it again.
    EXPECT_EQ(in.Recorder()->Script().entries.size(), 6u);
}

}  // namespace rb
