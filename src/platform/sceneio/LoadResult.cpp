/*
 * Joins the collected load errors into newline-terminated text, empty on success.
 */
#include "platform/sceneio/LoadResult.hpp"

namespace rb {

std::string LoadResult::ToString() const {
    std::string out;
    for (const LoadError& e : errors) out += e.ToString() + "\n";
    return out;
}

}  // namespace rb
