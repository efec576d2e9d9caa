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

}  // namespace rb::test
