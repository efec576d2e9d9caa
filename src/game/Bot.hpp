#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/Finger.hpp"

namespace rb {

class GameRuntime;
struct UiRect;
class SceneObject;

/// A scripted player: looks at the screen and plays with one finger, as a person does. It finds
/// things where they are drawn (the cards' rectangles, the robot's slots through the camera,
/// the joystick, the ad's close button; see sight) and acts only through Finger gestures (taps,
/// drags of a card onto the robot, the stick held over), never by calling a component.
class Bot {
  public:
    /// What the bot is doing now.
    enum class Phase { Assembly, Fight, EndScreen, Other };

    Bot(GameRuntime& game, std::uint64_t seed);

    /// The screen the game shows now, as the bot reads it (an ad or a dialog of the services on
    /// screen counts as Other). Depends on the scene only, so a replay without a bot reads the
    /// same phases.
    static Phase See(GameRuntime& game);

    /// Looks at the screen and sends this frame's touch; call once before each frame.
    void Step();
    /// The phase seen by the last Step.
    Phase Current() const { return phase_; }
    /// Test ads the bot has closed with their close button.
    int AdsClosed() const { return adsClosed_; }
    /// Cards fitted by dragging them onto the robot, and by tapping them.
    int Drags() const { return drags_; }
    int Taps() const { return taps_; }

  private:
    void Tap(SceneObject& element);
    std::uint32_t Draw();
    // Picks one of the unlocked cards of a row, avoiding `avoid` when another one is there.
    SceneObject* Pick(const std::vector<SceneObject*>& cards, const std::string& avoid);
    // Closes what the services put over the game (the test ad, a dialog) with its button.
    void Dismiss();
    void Assemble();
    void Fight();
    // The tower level: drives towards the enemy with the stick held fully over.
    void Push(const UiRect& stick, float d);
    // Steps back from a fight whose enemy bar has stood still too long; true when it did.
    bool StuckStepsBack(const UiRect& stick, float d);
    void EndScreen();
    SceneObject* Shown(const char* path) const;

    GameRuntime& game_;
    Finger finger_;
    std::uint64_t rng_;
    Phase phase_ = Phase::Other;
    int adsClosed_ = 0, drags_ = 0, taps_ = 0;
    // Get presses on the end screen on view that brought no ad up.
    int getTries_ = 0;
    bool onEndScreen_ = false;
    // The loadout of the last level and the one being fitted now (card tags).
    std::string lastArm_, lastLeg_, arm_, leg_;
    // The enemy's bar as last seen in the fight, and the frames since it last went down.
    float enemyBar_ = 1.0f;
    int framesWithoutHit_ = 0;
};

}  // namespace rb
