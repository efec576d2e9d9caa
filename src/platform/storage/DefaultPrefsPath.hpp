#pragma once

#include <filesystem>

namespace rb {

/// Where the player's preferences store lives when no path is configured:
/// `$XDG_DATA_HOME/ragbots/prefs.db`, or `$HOME/.local/share/ragbots/prefs.db` when
/// XDG_DATA_HOME is unset, empty or not an absolute path. Empty when HOME is unusable too
/// (unset, empty or relative). Reads the environment at each call; nothing is created.
std::filesystem::path DefaultPrefsPath();

/// The same rule with the two variables given (null for unset); for tests and tools.
std::filesystem::path DefaultPrefsPath(const char* xdgDataHome, const char* home);

}  // namespace rb
