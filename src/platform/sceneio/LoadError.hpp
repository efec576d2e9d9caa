#pragma once

#include <string>

namespace rb {

/// One problem found while loading a scene or prefab file.
struct LoadError {
    /// The file the problem is in: a scene as it was named to the loader, or a prefab's path
    /// under the asset root.
    std::string file;
    /// JSON pointer to the offending value in that file (e.g.
    /// /objects/2/components/0/fields/speed); empty for the whole document.
    std::string pointer;
    /// What was wrong and what was expected.
    std::string message;

    /// "file: /pointer: message" (the whole document shows as "/"; control characters as \xNN).
    std::string ToString() const;
};

}  // namespace rb
