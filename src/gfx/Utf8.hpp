#pragma once

#include <string_view>
#include <vector>

namespace rb {

/// Decodes UTF-8 text for drawing.
class Utf8 {
  public:
    /// The text's code points. A malformed sequence (bad lead or continuation byte, overlong
    /// form, surrogate, beyond U+10FFFF, cut off at the end) becomes one U+FFFD per bad byte.
    static std::vector<char32_t> Decode(std::string_view text);
};

}  // namespace rb
