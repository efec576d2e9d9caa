/*
 * Checks input scripts from text to replay. Parse turns JSON into pointer, screen, focus and pause
 * entries plus a list of frame lengths, or reports the problems it finds; ToJson writes the same
 * data back. An InputRecorder attached to a live Input writes such a script as frames go by, and
 * Play feeds a script into the Input of another scene. The replay test destroys the recording
 * scene before loading, since that closes the file, and calls Play before the first frame so that
 * frame numbers agree.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/input/Input.hpp"
#include "platform/input/InputRecorder.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/ui/UiFixture.hpp"

namespace rb {
using test::UiScene;
using Kind = InputEvent::Kind;

namespace {

const char* kSample = R"({
  "version": 1,
  "screen": [390, 844],
  "events": [
    {"frame": 1, "type": "delta", "seconds": 0.02},
    {"frame": 3, "type": "down", "x": 195, "y": 700},
    {"frame": 5, "type": "move", "x": 230.5, "y": 700},
    {"time": 1.5, "type": "up", "x": 230.5, "y": 700},
    {"frame": 90, "type": "screen", "width": 1280, "height": 720},
    {"frame": 120, "type": "focus", "value": false},
    {"frame": 121, "type": "pause", "value": true},
    {"frame": 200, "type": "delta", "seconds": 0.016}
  ]
})";

std::string TempPath(const std::string& name) {
    // The process id keeps test programs running at once off each other's files; within one
    // process each test needs a name of its own.
    return (std::filesystem::temp_directory_path() /
            ("rb_" + name + "_" + std::to_string(::getpid()) + ".json"))
        .string();
}

/// Everything a frame of input shows the game.
struct FrameState {
    bool held, pressed, released, focused, paused;
    Vec2 position, screen;
    int clicks;
    friend bool operator==(const FrameState&, const FrameState&) = default;
};

}  // namespace

TEST(InputScript, ReadsEveryEventTypeAndWritesItBackTheSame) {
    std::vector<std::string> errors;
    auto script = InputScript::Parse(kSample, &errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    // Eight events give six entries because the two deltas are kept in a list of their own.
    ASSERT_EQ(script->entries.size(), 6u);
    EXPECT_EQ(script->screen, (Vec2{390, 844}));
    EXPECT_EQ(script->entries[0].frame, 3u);
    EXPECT_EQ(script->entries[0].event, (InputEvent{Kind::PointerDown, {195, 700}, false}));
    EXPECT_FALSE(script->entries[2].frame.has_value());
    EXPECT_EQ(script->entries[2].time, 1.5);
    EXPECT_EQ(script->entries[3].event.kind, Kind::ScreenSize);
    EXPECT_EQ(script->entries[4].event, (InputEvent{Kind::Focus, {}, false}));
    EXPECT_EQ(script->entries[5].event, (InputEvent{Kind::Pause, {}, true}));
    // A delta holds from its frame until the next one: 0.02 covers frames 1 to 199 and 0.016
    // starts at 200, so the 0.5 passed in is not used.
    EXPECT_EQ(script->DeltaAt(1, 0.5), 0.02);
    EXPECT_EQ(script->DeltaAt(199, 0.5), 0.02);
    EXPECT_EQ(script->DeltaAt(200, 0.5), 0.016);
    // Deltas count here too, as the last entry with a frame is the pause at 121.
    EXPECT_EQ(script->LastFrame(), 200u);
    EXPECT_FALSE(script->truncated);

    auto again = InputScript::Parse(script->ToJson(), &errors);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->entries, script->entries);
    EXPECT_EQ(again->deltas, script->deltas);
    EXPECT_EQ(again->screen, script->screen);
}

TEST(InputScript, BadFilesAreRejectedWithEveryProblemAndWhere) {
    struct Case {
        const char* json;
        // The start of each expected message, in order. A message opens with the place of the
        // problem, which is empty at the root, hence the leading colon in some.
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"{\"events\": [", {": not JSON: "}},
        {"[]", {": expected an object with \"events\""}},
        {"{}", {"/events: expected a list of events"}},
        {R"({"version": 2, "screen": [0, 5], "events": [], "extra": 1})",
         {"/extra: unknown key", "/version: expected 1",
          "/screen: expected a width and a height from 1 to 65536"}},
        {R"({"events": [{"frame": 0, "type": "down", "x": 1, "y": 2}]})",
         {"/events/0/frame: expected a whole frame number from 1"}},
        {R"({"events": [{"frame": 1, "time": 2, "type": "up", "x": 1, "y": 2}]})",
         {"/events/0: expected exactly one of \"frame\" and \"time\""}},
        {R"({"events": [{"time": -1, "type": "up", "x": 1, "y": 2}]})",
         {"/events/0/time: expected seconds from 0"}},
        {R"({"events": [{"frame": 1, "type": "tap", "x": 1, "y": 2}]})",
         {"/events/0/type: unknown event type 'tap'"}},
        {R"({"events": [{"frame": 1, "type": "down", "x": "1", "z": 2}]})",
         {"/events/0/z: unknown key", "/events/0/x: expected a number",
          "/events/0: \"y\" is missing"}},
        {R"({"events": [{"frame": 1, "type": "screen", "width": 0, "height": 1e9}]})",
         {"/events/0/width: expected a number from 1 to 65536",
          "/events/0/height: expected a number from 1 to 65536"}},
        {R"({"events": [{"frame": 1, "type": "focus", "value": 1}]})",
         {"/events/0/value: expected true or false"}},
        {R"({"events": [{"time": 1, "type": "delta", "seconds": 0.02}]})",
         {"/events/0: a \"delta\" is keyed by \"frame\""}},
        {R"({"events": [{"frame": 1, "type": "down", "x": 1e30, "y": 2}, 7]})",
         {"/events/0/x: expected a number from -1e+07 to 1e+07",
          "/events/1: expected an event object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::Parse(c.json, &errors));
        // The counts must match before the loop indexes both lists. Only the beginnings are
        // compared, which leaves the detail after "not JSON: " open.
        ASSERT_EQ(errors.size(), c.errors.size());
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].substr(0, c.errors[i].size()), c.errors[i]);
    }
    std::vector<std::string> errors;
    EXPECT_FALSE(InputScript::Load("/nonexistent/dir/script.json", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "/nonexistent/dir/script.json: cannot open the file");
}

TEST(InputScript, ReplayOfARecordingReproducesEveryFrame) {
    const std::string path = TempPath("replay");
    // Called after frame N, so what it queues shows in frame N + 1 at the earliest: the tap of
    // case 2 is pressed in frame 3 and released in 4.
    auto run = [](Input& in, UiScene& ui, int frame) {
        // Live input at awkward moments: taps shorter than a frame, a drag off the button,
        // focus lost while held, a window resize.
        Vec2 b = ui.CentreOf(*ui.scene.FindObject("Canvas/B"));
        switch (frame) {
            case 2:
                in.PointerDown(b.x, b.y), in.PointerUp(b.x, b.y);
                break;
            case 5:
                in.PointerDown(b.x, b.y);
                break;
            case 6:
                in.PointerMove(b.x + 3, b.y + 1), in.PointerMove(b.x + 7, b.y);
                break;
            case 8:
                in.SetFocus(false);
                break;
            case 9:
                in.SetFocus(true), in.PointerDown(10, 10);
                break;
            case 10:
                in.PointerMove(b.x, b.y), in.PointerUp(b.x, b.y);
                break;
            case 12:
                in.SetScreenSize(1280, 720);
                break;
            case 14:
                in.PointerDown(b.x, b.y), in.PointerUp(b.x, b.y), in.SetPaused(true);
                break;
            default:
                break;
        }
    };
    auto deltaOf = [](int frame) { return frame % 3 == 0 ? 0.033 : 0.016; };
    auto build = [](UiScene& ui, int& clicks) {
        ui.ButtonAt("B", {0, 0}).onClick.Subscribe([&clicks] { ++clicks; });
    };
    auto state = [](Input& in, int clicks) {
        return FrameState{
            in.PointerHeld(), in.PointerPressed(),  in.PointerReleased(), in.HasFocus(),
            in.IsPaused(),    in.PointerPosition(), in.ScreenSize(),      clicks};
    };
    const int kFrames = 20;

    std::vector<FrameState> live;
    {
        UiScene ui;
        int clicks = 0;
        build(ui, clicks);
        Input& in = ui.input();
        auto recorder = std::make_unique<InputRecorder>(path);
        ASSERT_TRUE(recorder->Ok()) << recorder->Error();
        // The recorder now belongs to Input; Ok and Error had to be read first, as the pointer is
        // null after the move.
        in.StartRecording(std::move(recorder));
        for (int f = 1; f <= kFrames; ++f) {
            ui.scene.Frame(deltaOf(f));
            // State is read after the frame and before new input is queued, the same point at
            // which the replay reads it.
            live.push_back(state(in, clicks));
            run(in, ui, f);
        }
    }  // the recorder closes its file with the scene
    ASSERT_EQ(live[3].clicks, 1) << "the short tap clicked (press in frame 3, release in 4)";
    // Three clicks: the tap of case 2, the press of case 5 let go by the lost focus of case 8, and
    // the tap of case 14.
    ASSERT_EQ(live.back().clicks, 3) << "the release by losing focus clicks too; the press "
                                        "that began off the button does not";

    std::vector<std::string> errors;
    auto script = InputScript::Load(path, &errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    EXPECT_FALSE(script->truncated);
    std::vector<FrameState> replayed;
    {
        UiScene ui;
        int clicks = 0;
        build(ui, clicks);
        Input& in = ui.input();
        // Play comes before any frame, so the script's frame 1 is the loop's first.
        in.Play(*script);
        for (int f = 1; f <= kFrames; ++f) {
            // Frame lengths come from the script, not from deltaOf, so timing is replayed along
            // with the input.
            ui.scene.Frame(script->DeltaAt(f, 1.0));
            replayed.push_back(state(in, clicks));
        }
        EXPECT_FALSE(in.IsPlayingScript());
    }
    ASSERT_EQ(replayed.size(), live.size());
    for (int f = 0; f < kFrames; ++f) EXPECT_EQ(replayed[f], live[f]) << "frame " << f + 1;
    std::remove(path.c_str());
}

TEST(InputScript, ARecordingCutShortIsReadUpToItsLastCompleteLine) {
    const std::string path = TempPath("cut");
    {
        InputRecorder rec(path);
        rec.Begin({390, 844});
        rec.Record(3, {Kind::PointerDown, {1, 2}, false});
        rec.Record(4, {Kind::PointerUp, {1, 2}, false});
        // The file is read below while rec still has it open, so both events must be on disk once
        // EndFrame returns.
        rec.EndFrame();
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        text += ",{\"frame\": 5, \"type\": \"do";  // the program died mid-line
        // The half-written third event is dropped and the two before it are kept, although the
        // closing brackets are absent too.
        auto script = InputScript::Parse(text);
        ASSERT_TRUE(script);
        EXPECT_TRUE(script->truncated);
        EXPECT_EQ(script->entries.size(), 2u);
    }
    // rec has gone out of scope and finished the file by now. The broken tail was only added to
    // the text in memory, so this reads as a complete script.
    auto closed = InputScript::Load(path);
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->truncated);
    EXPECT_EQ(closed->entries.size(), 2u);
    std::remove(path.c_str());
}

TEST(InputScript, TimedEventsUseRealTimeSoTheyFireWhileTheGameClockStands) {
    auto script = InputScript::Parse(R"({"events": [
        {"time": 0.1, "type": "focus", "value": false},
        {"time": 0.5, "type": "focus", "value": true},
        {"frame": 2, "type": "down", "x": 5, "y": 5}]})");
    ASSERT_TRUE(script);
    Scene scene;
    Input& in = scene.System<Input>();
    in.Play(*script);
    // With the game clock stopped, only real time can bring the timed events due.
    scene.GetClock().SetTimeScale(0);
    std::vector<bool> focus;
    for (int f = 0; f < 8; ++f) {
        scene.Frame(0.1);
        focus.push_back(in.HasFocus());
    }
    // Eight frames of 0.1 s: 0.1 is reached in the first and 0.5 in the fifth, which gives four
    // false and then four true.
    EXPECT_EQ(focus, (std::vector<bool>{false, false, false, false, true, true, true, true}));
    EXPECT_TRUE(in.PointerHeld()) << "the frame-keyed press waited behind the first event";
}

}  // namespace rb
