#pragma once
// Whole levels played by the scripted player, what the scene holds between levels, and the
// process's memory: shared by the soak and kill tests and by the whole-game benchmarks (no
// test framework in here).

#include <cstddef>
#include <fstream>
#include <string>

#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace rb::test {

/// How one level went.
struct LevelPlayed {
    /// The fight's screen was seen.
    bool fought = false;
    /// The fight ended on its end screen.
    bool ended = false;
    /// The bot got back to the assembly screen after the end screen.
    bool back = false;
    /// Game seconds the level took (unscaled: frames times the fixed step).
    double gameSeconds = 0;
    bool Whole() const { return fought && ended && back; }
};

/// Plays from wherever the game is through the next fight and its end screen back to the
/// assembly screen, one bot step and one fixed-step frame at a time, for at most capSeconds of
/// game time. afterFrame(), when given, runs after every frame.
template <class AfterFrame>
LevelPlayed PlayLevel(GameRuntime& game, Bot& bot, AfterFrame&& afterFrame,
                      double capSeconds = 300) {
    const Clock& clock = game.GetScene().GetClock();
    const double start = clock.UnscaledTime();
    LevelPlayed level;
    while (!level.back && clock.UnscaledTime() - start < capSeconds) {
        bot.Step();
        game.Frame(Clock::kFixedStep);
        afterFrame();
        const Bot::Phase phase = bot.Current();
        level.fought = level.fought || phase == Bot::Phase::Fight;
        level.ended = level.ended || (level.fought && phase == Bot::Phase::EndScreen);
        level.back = level.ended && phase == Bot::Phase::Assembly;
    }
    level.gameSeconds = clock.UnscaledTime() - start;
    return level;
}

inline LevelPlayed PlayLevel(GameRuntime& game, Bot& bot, double capSeconds = 300) {
    return PlayLevel(
        game, bot, [] {}, capSeconds);
}

/// What lives in the scene and its physics world; between two levels it should not grow.
struct SceneCounts {
    std::size_t objects = 0;
    std::size_t bodies = 0;
    std::size_t colliders = 0;
    std::size_t constraints = 0;
    /// Bullet's own objects (bodies, shapes, constraints) held by our physics layer.
    std::size_t engineObjects = 0;
    std::size_t delayedCalls = 0;
    std::size_t routines = 0;

    static SceneCounts Of(Scene& scene) {
        const PhysicsWorld& world = scene.System<PhysicsWorld>();
        return {scene.ObjectCount(),     world.BodyCount(),         world.ColliderCount(),
                world.ConstraintCount(), world.EngineObjectCount(), scene.PendingCallCount(),
                scene.RoutineCount()};
    }
    std::string ToString() const {
        return "objects " + std::to_string(objects) + ", bodies " + std::to_string(bodies) +
               ", colliders " + std::to_string(colliders) + ", constraints " +
               std::to_string(constraints) + ", Bullet objects " + std::to_string(engineObjects) +
               ", delayed calls " + std::to_string(delayedCalls) + ", routines " +
               std::to_string(routines);
    }
};

/// A "Vm...:" figure of /proc/self/status in KiB (0 when unknown): "VmRSS" now, "VmHWM" peak.
inline double ProcessMemoryKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = field + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size()));
    return 0;
}

/// Lowers the peak resident figure (VmHWM) to the current one ("5" to clear_refs, Linux 4.0 and
/// later); without it the peak is the process's since it started.
inline void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace rb::test
