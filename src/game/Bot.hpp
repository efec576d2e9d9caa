#pragma once

#include <cstdint>
#include <string>

namespace rb {

class GameRuntime;
class Input;
struct UiRect;
class SceneObject;

/// A scripted player: looks at which screen is up and drives the game through its Input the way
/// a person would (taps on the cards' screen rectangles, joystick drags, releases to guard).
class Bot {
  public:
    /// What the bot is doing now.
    enum class Phase { Assembly, Fight, EndScreen, Other };

    Bot(GameRuntime& game, std::uint64_t seed);

    /// Looks at the scene and sends this frame's input; call once before each frame.
    void Step();
    /// The phase seen by the last Step.
    Phase Current() const { return phase_; }
    /// Test ads the bot has watched and closed.
    int AdsClosed() const { return adsClosed_; }

  private:
    void Tap(SceneObject& element);
    void Assemble();
    void Fight();
    // The tower level: drives towards the enemy with the stick held fully over.
    void Push(Input& input, const UiRect& stick, float d);
    void EndScreen();
    SceneObject* Shown(const char* path) const;

    GameRuntime& game_;
    std::uint64_t rng_;
    Phase phase_ = Phase::Other;
    int wait_ = 0;
    bool held_ = false;
    int adsClosed_ = 0;
};

}  // namespace rb
