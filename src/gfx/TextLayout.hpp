#pragma once

#include <string_view>
#include <vector>

#include "gfx/GlyphAtlas.hpp"
#include "platform/core/UiRect.hpp"
#include "platform/ui/Text.hpp"

namespace rb {

/// One glyph placed on the screen: its pixel box and its box in the atlas (0..1).
struct GlyphQuad {
    UiRect box;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

/// Text set in a rectangle.
struct TextBlock {
    std::vector<GlyphQuad> glyphs;
    /// Lines after breaking, and the widest line and the block's height in pixels.
    int lineCount = 0;
    float width = 0, height = 0;
};

/// Sets UTF-8 text in a rectangle: lines break at "\n" and, when `wrap` is on, between words
/// that would cross the rectangle's right edge (a word longer than the width stays whole).
/// Lines are aligned within the rectangle as the alignment says; text may overflow it.
class TextLayout {
  public:
    static TextBlock Layout(GlyphAtlas& atlas, std::string_view text, float pixels, UiRect rect,
                            Text::Align align, bool wrap = true);
};

}  // namespace rb
