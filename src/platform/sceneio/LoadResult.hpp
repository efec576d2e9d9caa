#pragma once

#include <string>
#include <vector>

#include "platform/sceneio/LoadError.hpp"

namespace rb {

/// The outcome of loading a file: every problem found, in the order found. When there is any,
/// the loader added nothing to the scene.
struct LoadResult {
    std::vector<LoadError> errors;

    /// True when the file loaded.
    bool Ok() const { return errors.empty(); }
    explicit operator bool() const { return Ok(); }
    /// Every error's ToString(), one per line.
    std::string ToString() const;
};

}  // namespace rb
