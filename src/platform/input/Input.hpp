#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Screen.hpp"
#include "platform/input/InputEvent.hpp"
#include "platform/input/InputScript.hpp"

namespace rb {

class InputRecorder;
class PointerCover;

/// The primary pointer and the screen of one scene (get it with `scene.System<Input>()`).
///
/// Front ends (desktop, browser) report touches and the left mouse button alike through
/// PointerDown, PointerMove and PointerUp, and the window through SetScreenSize, SetFocus and
/// SetPaused, at any moment. The events wait in a queue and are applied at the start of the
/// next frame's input phase (EarlyFrame, before the UI dispatch and the physics steps), so the
/// state read during a frame never changes inside it.
///
/// Per frame at most one press or one release takes effect: an event that would undo a press
/// or release applied in the same frame waits for the next frame. So a press is seen as
/// pressed for exactly one frame and held from then on, a release as released for exactly one
/// frame, and a tap shorter than a frame is still seen as a press, then a release. A press
/// while already held and a release while not held are ignored. Losing focus or pausing
/// releases a held pointer (no touch stays stuck) and tells the scene's components
/// (OnApplicationFocus, OnApplicationPause).
///
/// A cover (SetCover: the services' own screens over the game) meets every press first, when
/// the press is applied: a press it takes, and the moves and the release that follow it, never
/// reach the game (it is not held, pressed or released, and its position stays). Such events
/// are still recorded, so a replay under the same cover closes the same ad.
///
/// An InputScript can feed the queue frame by frame (Play) and an InputRecorder can write every
/// event applied, with its frame number, so a run can be replayed exactly.
class Input : public SceneSystem {
  public:
    /// Most events waiting at once; beyond it new events are dropped (reported once).
    static constexpr std::size_t kMaxQueued = 4096;

    /// Sets the scene's Screen (see SetScreenSize).
    explicit Input(Scene& scene);
    ~Input() override;

    /// Runs before the UI's event system.
    int Order() const override { return -100; }
    void EarlyFrame(Scene& scene) override;

    /// Front-end calls; positions in screen pixels, origin top left. Non-finite values are
    /// dropped with an error line.
    void PointerDown(float x, float y);
    void PointerMove(float x, float y);
    void PointerUp(float x, float y);
    /// The screen's size in pixels (1..65536 each), kept in the scene's Screen. Before the
    /// first frame it takes effect at once, so a scene is laid out for the real screen from the
    /// start (front ends set it before loading the scene); later it is queued like the other
    /// events.
    void SetScreenSize(float width, float height);
    /// The application gained or lost focus, was paused or resumed.
    void SetFocus(bool focused);
    void SetPaused(bool paused);
    /// Queues any event (as a script entry would).
    void Queue(const InputEvent& event);
    /// Puts cover over the game (nullptr: none). It must stay alive while it is set.
    void SetCover(PointerCover* cover) { cover_ = cover; }
    /// The cover over the game, if any.
    PointerCover* Cover() const { return cover_; }

    /// The pointer is down (touching, or the left button held).
    bool PointerHeld() const { return held_; }
    /// The pointer went down in this frame.
    bool PointerPressed() const { return pressed_; }
    /// The pointer was released in this frame.
    bool PointerReleased() const { return released_; }
    /// Last known pointer position in pixels (kept after a release).
    Vec2 PointerPosition() const { return position_; }
    /// The screen size in pixels; 390 x 844 (a portrait phone) until a front end says.
    Vec2 ScreenSize() const { return screen_.Size(); }
    bool HasFocus() const { return focused_; }
    bool IsPaused() const { return paused_; }
    /// Events waiting for a coming frame.
    std::size_t QueuedCount() const { return queue_.size(); }

    /// Plays script from the next frame on: its screen size (if any) is set, then each entry
    /// is queued in the input phase of the frame it is due (frame number, or real seconds since
    /// the scene's first frame), in file order. Replaces a script being played.
    void Play(InputScript script);
    /// True while entries of the played script wait to be due.
    bool IsPlayingScript() const { return script_ && next_ < script_->entries.size(); }

    /// Writes every event applied from now on to recorder (and the frame lengths), until
    /// StopRecording. The recorder starts with the current screen size.
    void StartRecording(std::unique_ptr<InputRecorder> recorder);
    /// Ends the recording and hands the recorder back (nullptr if none); it closes its file
    /// when destroyed.
    std::unique_ptr<InputRecorder> StopRecording();
    InputRecorder* Recorder() const { return recorder_.get(); }

  private:
    enum class Outcome { Applied, Wait };
    Outcome Apply(Scene& scene, const InputEvent& e, bool& transition);
    bool Valid(const InputEvent& e) const;

    std::vector<InputEvent> queue_;
    bool held_ = false, pressed_ = false, released_ = false;
    // The pointer is down on the cover, which took the press.
    bool onCover_ = false;
    PointerCover* cover_ = nullptr;
    Vec2 position_{};
    Screen& screen_;
    bool focused_ = true, paused_ = false;
    bool started_ = false;
    bool reportedOverflow_ = false;
    std::unique_ptr<InputScript> script_;
    std::size_t next_ = 0;
    std::unique_ptr<InputRecorder> recorder_;
};

}  // namespace rb
