#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/animation/AssetIssues.hpp"

namespace rb {

/// Checks shared by the readers of animation assets (clips and controllers).
class AssetJson {
  public:
    /// True for a JSON number that is neither infinite nor NaN.
    static bool FiniteNumber(const nlohmann::json& j);
    /// Records every key of object that is not in known ("comment", a string, is always allowed).
    static void RejectUnknownKeys(const nlohmann::json& object,
                                  std::initializer_list<std::string_view> known,
                                  const std::string& path, AssetIssues& issues);
};

}  // namespace rb
