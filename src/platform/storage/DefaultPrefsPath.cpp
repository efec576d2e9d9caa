/*
 * The overload without arguments only reads the environment; the other decides from the two
 * strings alone, without looking at the disk.
 */
#include "platform/storage/DefaultPrefsPath.hpp"

#include <cstdlib>

namespace rb {
namespace {

// Relative values are ignored, as the XDG base directory rules require.
bool IsUsable(const char* dir) {
    // The null test must come first, because both reading the first character and building a path
    // need a real string.
    return dir != nullptr && *dir != '\0' && std::filesystem::path(dir).is_absolute();
}

}  // namespace

std::filesystem::path DefaultPrefsPath() {
    return DefaultPrefsPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path DefaultPrefsPath(const char* xdgDataHome, const char* home) {
    std::filesystem::path dataHome;
    if (IsUsable(xdgDataHome)) {
        dataHome = xdgDataHome;
    } else if (IsUsable(home)) {
        dataHome = std::filesystem::path(home) / ".local" / "share";
    } else {
        return {};
    }
    return dataHome / "ragbots" / "prefs.db";
}

}  // namespace rb
