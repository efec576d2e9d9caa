/*
 * Checks and converts parsed JSON values into engine field types, or explains why a value does not
 * fit. The To functions write their output after the checks pass, so a failed call leaves the
 * caller's earlier value in place. Failures go through Expect, which pairs the wanted form with
 * Describe's short account of what was found.
 */
#include "platform/sceneio/JsonValues.hpp"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace rb::sceneio {
namespace {

// The result is false in every case, so a converter can report and fail in one return statement.
bool Expect(const char* what, const nlohmann::json& j, std::string& error) {
    error = std::string("expected ") + what + ", got " + JsonValues::Describe(j);
    return false;
}

// Fills out from an array of lo to hi numbers; out needs room for hi floats. Slots past the
// array's end keep what the caller put there. A failure can leave out partly filled, which is why
// callers pass a local array.
bool Numbers(const nlohmann::json& j, std::size_t lo, std::size_t hi, float* out, const char* what,
             std::string& error) {
    if (!j.is_array() || j.size() < lo || j.size() > hi) return Expect(what, j, error);
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string inner;
        // The element's own message is dropped so the error describes the whole array: [1, "x", 3]
        // gives "got an array of 3 elements".
        if (!JsonValues::ToFloat(j[i], out[i], inner)) return Expect(what, j, error);
    }
    return true;
}

}  // namespace

std::string JsonValues::Describe(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            const auto& text = j.get_ref<const std::string&>();
            if (text.size() > 40) return "a string of " + std::to_string(text.size()) + " bytes";
            // Without the replace handler, dump throws on invalid UTF-8.
            return "the string " + j.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
        }
        case nlohmann::json::value_t::array: {
            // Short arrays of scalars are shown as written; anything bigger only by its size,
            // so describing a huge value costs nothing.
            bool small = j.size() <= 4;
            for (const auto& e : j)
                small = small && (e.is_number() || e.is_boolean() || e.is_null());
            if (small) return j.dump();
            return "an array of " + std::to_string(j.size()) + " elements";
        }
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "the integer " + j.dump();
        case nlohmann::json::value_t::number_float:
            return "the number " + j.dump();
        default:
            return "an unsupported value";
    }
}

bool JsonValues::ToBool(const nlohmann::json& j, bool& out, std::string& error) {
    if (!j.is_boolean()) return Expect("true or false", j, error);
    out = j.get<bool>();
    return true;
}

bool JsonValues::ToInt(const nlohmann::json& j, int& out, std::string& error) {
    // Must come before the signed test, which also accepts unsigned values: 18446744073709551615
    // read as int64_t would become -1 and pass the range check.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX))
            return Expect("an integer in int range", j, error);
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) return Expect("an integer in int range", j, error);
        out = static_cast<int>(v);
        return true;
    }
    return Expect("an integer", j, error);
}

bool JsonValues::ToFloat(const nlohmann::json& j, float& out, std::string& error) {
    if (!j.is_number()) return Expect("a number", j, error);
    double v = j.get<double>();
    // Checked while still a double, because casting an out-of-range value such as 1e39 to float is
    // undefined.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(FLT_MAX))
        return Expect("a number in single-precision range", j, error);
    out = static_cast<float>(v);
    return true;
}

bool JsonValues::ToString(const nlohmann::json& j, std::string& out, std::string& error) {
    if (!j.is_string()) return Expect("a string", j, error);
    out = j.get<std::string>();
    return true;
}

bool JsonValues::ToVec3(const nlohmann::json& j, Vec3& out, std::string& error) {
    float v[3] = {};
    if (!Numbers(j, 3, 3, v, "[x, y, z] (three numbers)", error)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool JsonValues::ToColor(const nlohmann::json& j, Color& out, std::string& error) {
    // Alpha starts at 1 and stays so when three numbers are given.
    float v[4] = {1, 1, 1, 1};
    const char* what = "[r, g, b] or [r, g, b, a] (numbers 0..1)";
    if (!Numbers(j, 3, 4, v, what, error)) return false;
    for (float c : v)
        if (!(c >= 0.0f && c <= 1.0f)) return Expect(what, j, error);
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace rb::sceneio
