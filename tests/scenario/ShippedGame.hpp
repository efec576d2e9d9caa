#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/Bot.hpp"
#include "game/GameRuntime.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace rb::test {

/// The shipped game, built as `ragbots sim` builds it, with the scripted player at hand and
/// every log line captured.
struct ShippedGame {
    LogCapture log;
    std::unique_ptr<GameRuntime> game;
    std::unique_ptr<Bot> bot;

    /// Options for a game whose store lives in memory, with settings overrides.
    static RuntimeOptions InMemory(std::vector<std::string> settings = {}) {
        RuntimeOptions options;
        options.memoryStore = true;
        options.useEnvironment = false;
        options.settingOverrides = std::move(settings);
        return options;
    }

    explicit ShippedGame(std::vector<std::string> settings = {})
        : ShippedGame(InMemory(std::move(settings))) {}
    explicit ShippedGame(const RuntimeOptions& options, std::uint64_t botSeed = 3) {
        std::string error;
        game = GameRuntime::Create(options, &error);
        if (!game) throw std::runtime_error(error);
        bot = std::make_unique<Bot>(*game, botSeed);
    }

    Scene& GetScene() { return game->GetScene(); }
    Prefs& GetPrefs() { return game->GetPrefs(); }
    SceneObject& Object(const std::string& path) {
        SceneObject* o = GetScene().FindObject(path);
        if (!o) throw std::runtime_error("missing " + path);
        return *o;
    }
    double Time() { return GetScene().GetClock().Time(); }
    void Step() {
        bot->Step();
        game->Frame(Clock::kFixedStep);
    }
    /// Steps until the bot reaches phase or the game time runs out; true if it got there.
    bool PlayUntil(Bot::Phase phase, double seconds) {
        const double end = Time() + seconds;
        while (Time() < end) {
            Step();
            if (bot->Current() == phase) return true;
        }
        return false;
    }
};

/// Pieces of equipment that break off in a fight and are put back for the next.
inline constexpr const char* kBreakablePieces[] = {
    "EnemyRobot/Body/Balance/Pelvis/Spine/Head/HeadPart",
    "EnemyRobot/Body/Balance/Pelvis/Spine/Head/HeadArmor/Visor",
    "EnemyRobot/Body/Balance/Pelvis/Spine/ChestArmor/ChestPlate",
    "EnemyRobot/Body/Balance/Pelvis/BeltArmor/BeltFront",
    "PlayerRobot/Body/Balance/Pelvis/Spine/ChestArmor/ChestPlate",
    "PlayerRobot/Body/Balance/Pelvis/Spine/Head/HeadArmor/Visor",
};

/// The deepest overlap this physics step between a solid collider of one robot and one of the
/// other.
inline float RobotOverlap(Scene& scene) {
    auto under = [](const Collider& c, const char* robot) {
        return c.Owner().Path().rfind(robot, 0) == 0;
    };
    float deepest = 0;
    for (const PhysicsWorld::SolidContact& c : scene.System<PhysicsWorld>().SolidContacts()) {
        const bool across = (under(*c.a, "PlayerRobot/") && under(*c.b, "EnemyRobot/")) ||
                            (under(*c.a, "EnemyRobot/") && under(*c.b, "PlayerRobot/"));
        if (across && c.depth > deepest) deepest = c.depth;
    }
    return deepest;
}

}  // namespace rb::test
