#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/Finger.hpp"
#include "game/GameRuntime.hpp"
#include "game/ScreenSight.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/time/Clock.hpp"

namespace rb::test {

/// A person playing a running game: one finger (Finger) and eyes on the screen (sight). Every
/// gesture runs frames of the fixed step until it is done, the finger stepping before each
/// frame, so a test reads as what the person does:
///
///     Person person(*game);
///     person.Tap(game->GetScene().FindObject("VictoryScreen/Next"));
///     person.CloseAd();
///     ASSERT_TRUE(person.WaitFor([&] { return assemblyShown(); }, 5));
///
/// It acts only through touches at screen positions; it reads the scene to find where things
/// are drawn, as eyes would.
class Person {
  public:
    explicit Person(GameRuntime& game) : game_(game), finger_(game.GetInput()) {}

    Finger& GetFinger() { return finger_; }
    Scene& GetScene() { return game_.GetScene(); }
    double Time() { return game_.GetScene().GetClock().Time(); }

    /// One frame, the finger stepping first.
    void Frame() {
        finger_.Step();
        game_.Frame(Clock::kFixedStep);
    }
    /// Frames until the gesture under way is done, then `settle` more.
    void Finish(int settle = 3) {
        while (finger_.Busy()) Frame();
        for (int i = 0; i < settle; ++i) Frame();
    }
    /// Frames for `seconds` of game time (a person looks).
    void Wait(double seconds) {
        const double end = Time() + seconds;
        while (Time() < end) Frame();
    }
    /// Frames until `seen` holds, at most `seconds`; true if it came.
    bool WaitFor(const std::function<bool()>& seen, double seconds) {
        const double end = Time() + seconds;
        while (!seen()) {
            if (Time() >= end) return false;
            Frame();
        }
        return true;
    }

    /// Taps a point.
    void TapAt(Vec2 p, int frames = 1) {
        finger_.Tap(p, frames);
        Finish();
    }
    /// Taps the middle of a UI element that is shown; throws when it is not on screen.
    void Tap(SceneObject* element) { TapAt(Where(element)); }
    /// Drags from one point to another and lets go there.
    void Drag(Vec2 from, Vec2 to, int frames = 15) {
        finger_.Drag(from, to, frames);
        Finish();
    }
    /// Taps the test ad's close button; throws when no ad is up.
    void CloseAd() {
        const std::optional<UiRect> close = sight::CoverControl(game_.GetInput(), "Close");
        if (!close) throw std::runtime_error("no ad with a close button on screen");
        TapAt(close->Center());
    }

    /// The middle of a shown UI element; throws when it is not on screen.
    static Vec2 Where(SceneObject* element) {
        const std::optional<UiRect> rect = sight::RectOf(element);
        if (!rect) throw std::runtime_error("not on screen: " + (element ? element->Path() : ""));
        return rect->Center();
    }

  private:
    GameRuntime& game_;
    Finger finger_;
};

}  // namespace rb::test
