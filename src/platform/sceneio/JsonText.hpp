#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rb::sceneio {

/// Parsing of scene and prefab text into a JSON document, safe on hostile input.
class JsonText {
  public:
    /// Parses text. Nesting deeper than maxDepth arrays and objects is rejected (the parser
    /// keeps its own stack, so no input can exhaust the program's). A key given twice in one
    /// object is an error naming the key and the object's JSON pointer. Returns nullptr on failure
    /// and sets error to a message with the 1-based line and column ("... at line 3, column 7:
    /// ...").
    static std::unique_ptr<nlohmann::json> Parse(std::string_view text, int maxDepth,
                                                 std::string& error);

    /// 1-based line and column of the byte at offset (clamped to the text).
    static void LineColumn(std::string_view text, std::size_t offset, int& line, int& column);

    /// Escapes a key for use in a JSON pointer ("~" -> "~0", "/" -> "~1").
    static std::string EscapeKey(std::string_view key);

    /// s between single quotes, for names in messages ('Rigidbody').
    static std::string Quoted(std::string_view s);
};

}  // namespace rb::sceneio
