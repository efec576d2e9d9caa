#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    /// The screen the game shows now, as the bot reads it (a test ad on screen counts as
    /// Other). Depends on the scene only, so a replay without a bot reads the same phases.
    static Phase See(GameRuntime& game);

    /// Looks at the scene and sends this frame's input; call once before each frame.
    void Step();
    /// The phase seen by the last Step.
    Phase Current() const { return phase_; }
    /// Test ads the bot has watched and closed.
    int AdsClosed() const { return adsClosed_; }

  private:
    void Tap(SceneObject& element);
    std::uint32_t Draw();
    // Picks one of the unlocked cards of a row, avoiding `avoid` when another one is there.
    SceneObject* Pick(const std::vector<SceneObject*>& cards, const std::string& avoid);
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
    // The loadout of the last level and the one being fitted now (card tags).
    std::string lastArm_, lastLeg_, arm_, leg_;
};

}  // namespace rb
