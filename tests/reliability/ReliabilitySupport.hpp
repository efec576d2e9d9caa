#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameRuntime.hpp"

#include "support/ChildProcess.hpp"

namespace rb::test {

/// Options for a game on the shipped main scene, without the process environment, with the
/// given store (empty: in memory) and settings overrides.
inline RuntimeOptions GameOptions(const std::filesystem::path& store,
                                  std::vector<std::string> overrides = {}) {
    RuntimeOptions options;
    options.store = store;
    options.memoryStore = store.empty();
    options.useEnvironment = false;
    options.settingOverrides = std::move(overrides);
    return options;
}

/// The game built from options; fails the calling test (fatally) when it cannot be built.
inline std::unique_ptr<GameRuntime> StartGame(const RuntimeOptions& options) {
    std::string error;
    std::unique_ptr<GameRuntime> game = GameRuntime::Create(options, &error);
    if (!game) ADD_FAILURE() << "the game did not start: " << error;
    return game;
}

}  // namespace rb::test
