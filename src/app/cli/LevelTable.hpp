#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Bot.hpp"

namespace rb {

class GameRuntime;
class RobotsDeath;

/// The table `ragbots sim` and `ragbots replay` print: one row per level played, read from the
/// scene after every frame. It only watches (it never drives the game), so a replay of a run
/// prints the same rows at the same frames.
///
/// Rows name the level as the player sees it ("LevelNumber" + 1). A level starts when the previous
/// row is printed (the first one at Begin). It is over when the end screen has been seen after a
/// fight and the assembly screen is back (or 400 frames later), or after 300 s of game time without
/// an end.
class LevelTable {
  public:
    /// `events` gives the number of events the local services have sent so far ("events").
    LevelTable(GameRuntime& game, std::function<std::size_t()> events);

    /// Prints the header and starts watching the first level; call after the first frame, once
    /// the scene's components have started.
    void Begin();
    /// Looks at the frame just run; prints a row when a level is over.
    void AfterFrame();
    /// Rows printed so far.
    int Rows() const { return rows_; }

  private:
    void StartLevel();
    void PrintRow();

    GameRuntime& game_;
    std::function<std::size_t()> events_;
    RobotsDeath* referee_ = nullptr;
    int rows_ = 0;
    // The level being watched.
    std::int64_t level_ = 0;
    double start_ = 0;
    bool fought_ = false, ended_ = false, timedOut_ = false, won_ = false;
    double time_ = 0;
    int leaving_ = 0;
    std::string place_, mine_, theirs_, endScreen_;
    std::size_t broken_ = 0;
    int hitsOnEnemy_ = 0, hitsOnPlayer_ = 0, ads_ = 0;
    bool adUp_ = false;
    std::vector<std::string> unlockedBefore_;
    Bot::Phase phase_ = Bot::Phase::Other;
};

}  // namespace rb
