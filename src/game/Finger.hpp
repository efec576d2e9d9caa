#pragma once

#include <deque>

#include "platform/core/Math.hpp"

namespace rb {

class Input;

/// One finger on the screen, moved the way a person moves it. A gesture (a tap, a hold, a
/// drag, a press held on the joystick) is planned as one pointer event per frame at screen
/// positions (pixels, origin top left); Step sends the event of the coming frame to the
/// game's Input. It never touches a component: whatever the finger does reaches the game as
/// touches do, through the services' screens over it (the Input's cover) and the UI.
///
/// Gestures queue up behind each other; Busy tells whether any is still under way.
class Finger {
  public:
    explicit Finger(Input& input) : input_(input) {}

    /// Touches p and lifts there `frames` frames later (1: a tap; more: a hold).
    void Tap(Vec2 p, int frames = 1);
    /// Touches `from`, slides to `to` along a straight line over `frames` frames and lifts
    /// there in the next frame: the drag-and-release of a card onto the robot.
    void Drag(Vec2 from, Vec2 to, int frames = 15);
    /// Touches p and stays down (the joystick's handle).
    void Press(Vec2 p);
    /// Slides the finger, down or hovering, to p over `frames` frames.
    void SlideTo(Vec2 p, int frames = 1);
    /// Lifts the finger where it is (nothing when it is not down).
    void Lift();
    /// Does nothing for `frames` frames (a person looks before the next touch).
    void Rest(int frames);

    /// A gesture is still under way.
    bool Busy() const { return !plan_.empty(); }
    /// Down on the screen, as of the events sent so far.
    bool Touching() const { return down_; }
    /// Where the finger is, as of the events sent so far.
    Vec2 Position() const { return at_; }

    /// Sends the coming frame's event of the gesture under way; call once before each frame.
    void Step();

  private:
    struct Move {
        enum class Kind { Down, To, Up, Idle } kind;
        Vec2 p;
    };
    // Where the finger will be once the planned moves are done, and whether down.
    Vec2 PlannedPosition() const;
    bool PlannedDown() const;

    Input& input_;
    std::deque<Move> plan_;
    bool down_ = false;
    Vec2 at_{};
};

}  // namespace rb
