#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Math.hpp"

namespace rb::sceneio {

/// Conversions from JSON values to the engine's field types. Each returns false and sets error
/// to "expected ..., got ..." when the value does not have the required form.
class JsonValues {
  public:
    /// true or false.
    static bool ToBool(const nlohmann::json& j, bool& out, std::string& error);
    /// An integer within int range (3.0 is not an integer).
    static bool ToInt(const nlohmann::json& j, int& out, std::string& error);
    /// A number within single-precision range; integers are accepted.
    static bool ToFloat(const nlohmann::json& j, float& out, std::string& error);
    static bool ToString(const nlohmann::json& j, std::string& out, std::string& error);
    /// [x, y, z].
    static bool ToVec3(const nlohmann::json& j, Vec3& out, std::string& error);
    /// [r, g, b] or [r, g, b, a], each 0..1; alpha defaults to 1.
    static bool ToColor(const nlohmann::json& j, Color& out, std::string& error);
    /// "a string", "an array", "null", ... for messages.
    static std::string Describe(const nlohmann::json& j);
};

}  // namespace rb::sceneio
