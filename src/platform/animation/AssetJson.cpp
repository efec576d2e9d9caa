/*
 * Tests JSON numbers and object keys for asset readers, and records each bad key as an issue
 * instead of stopping at the first.
 */
#include "platform/animation/AssetJson.hpp"

#include <algorithm>
#include <cmath>

namespace rb {

bool AssetJson::FiniteNumber(const nlohmann::json& j) {
    // The type test comes first because get<double>() throws on a string or object.
    return j.is_number() && std::isfinite(j.get<double>());
}

void AssetJson::RejectUnknownKeys(const nlohmann::json& object,
                                  std::initializer_list<std::string_view> known,
                                  const std::string& path, AssetIssues& issues) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Tested before the known list, so a numeric "comment" is reported for its type.
        if (it.key() == "comment") {
            if (!it->is_string()) issues.Add(path, "a \"comment\" must be a string");
        } else if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            issues.Add(path, "unknown key \"" + it.key() + "\"");
        }
    }
}

}  // namespace rb
