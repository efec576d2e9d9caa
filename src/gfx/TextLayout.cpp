/*
 * Breaks a string into lines and places its glyphs as quads in screen pixels with atlas
 * coordinates. Layout rounds the font size to what the atlas holds, lets BreakLines split the
 * decoded text, then derives the block's top from the line count and each line's start from its
 * own width. Measuring uses the font, while drawing looks glyphs up in the atlas, both at the same
 * whole pixel size.
 */
#include "gfx/TextLayout.hpp"

#include <algorithm>
#include <cmath>

#include "gfx/Utf8.hpp"

namespace rb {
namespace {

using Line = std::vector<char32_t>;

// Kerning belongs to a pair, so none is added after the last character.
float Width(const Font& font, const Line& line, float px) {
    float w = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        w += font.Advance(line[i], px);
        if (i + 1 < line.size()) w += font.Kerning(line[i], line[i + 1], px);
    }
    return w;
}

void TrimTrailingSpaces(Line& line) {
    while (!line.empty() && line.back() == U' ') line.pop_back();
}

// Greedy breaking: `current` is the line so far with its spaces, `word` the letters since the last
// space. At least one line is returned.
std::vector<Line> BreakLines(const Font& font, const std::vector<char32_t>& text, float px,
                             float maxWidth, bool wrap) {
    std::vector<Line> lines;
    Line current, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        Line joined = current;
        joined.insert(joined.end(), word.begin(), word.end());
        Line trimmed = current;
        TrimTrailingSpaces(trimmed);
        // With a limit of 100, a line of 40 and a word that brings it to 110, the line is closed
        // and the word opens the next one. If the line holds nothing but spaces the word joins it
        // however wide it is, which keeps long words whole and avoids an empty line before them.
        if (wrap && !trimmed.empty() && Width(font, joined, px) > maxWidth) {
            lines.push_back(trimmed);
            current = word;
        } else {
            current = std::move(joined);
        }
        word.clear();
    };
    for (char32_t cp : text) {
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            // The pending word must go first, or it would land on the line after the break. This
            // may itself wrap, so one newline can close two lines.
            flushWord();
            TrimTrailingSpaces(current);
            lines.push_back(current);
            current.clear();
        } else if (cp == U' ' || cp == U'\t') {
            // A tab counts as one space, and runs of spaces are kept within a line.
            flushWord();
            current.push_back(U' ');
        } else {
            word.push_back(cp);
        }
    }
    // The end of the text closes the last line as a newline would, so "a\n" gives two lines, the
    // second empty.
    flushWord();
    TrimTrailingSpaces(current);
    lines.push_back(current);
    return lines;
}

}  // namespace

TextBlock TextLayout::Layout(GlyphAtlas& atlas, std::string_view text, float pixels, UiRect rect,
                             Text::Align align, bool wrap) {
    TextBlock block;
    if (text.empty()) return block;
    const Font& font = atlas.GetFont();
    int px = GlyphAtlas::PixelSize(pixels);
    float fpx = static_cast<float>(px);
    std::vector<Line> lines = BreakLines(font, Utf8::Decode(text), fpx, rect.width, wrap);
    Font::Metrics m = font.VerticalMetrics(fpx);
    float lineHeight = m.LineHeight();
    block.lineCount = static_cast<int>(lines.size());
    block.height = (m.ascent - m.descent) + lineHeight * static_cast<float>(lines.size() - 1);

    int column = 0, row = 0;  // 0 left/top, 1 centre, 2 right/bottom
    switch (align) {
        case Text::Align::TopLeft:
            break;
        case Text::Align::Top:
            column = 1;
            break;
        case Text::Align::TopRight:
            column = 2;
            break;
        case Text::Align::Left:
            row = 1;
            break;
        case Text::Align::Center:
            column = row = 1;
            break;
        case Text::Align::Right:
            column = 2, row = 1;
            break;
        case Text::Align::BottomLeft:
            row = 2;
            break;
        case Text::Align::Bottom:
            column = 1, row = 2;
            break;
        case Text::Align::BottomRight:
            column = row = 2;
            break;
    }
    // A centred block taller than the rectangle sticks out equally at both ends: 51 in a height of
    // 20 starts 15.5 above it.
    float top = row == 0   ? rect.y
                : row == 1 ? rect.y + (rect.height - block.height) * 0.5f
                           : rect.Bottom() - block.height;
    const float inv = 1.0f / static_cast<float>(atlas.Size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float w = Width(font, line, fpx);
        block.width = std::max(block.width, w);
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.x + (rect.width - w) * 0.5f
                                : rect.Right() - w;
        // Lines start on whole pixels. The pen then keeps its fractions and is rounded per glyph,
        // so rounding errors do not add up along the line.
        float pen = std::round(x);
        float baseline = std::round(top + m.ascent + lineHeight * static_cast<float>(i));
        for (std::size_t k = 0; k < line.size(); ++k) {
            const GlyphAtlas::Glyph* g = atlas.Find(line[k], px);
            if (g && g->width > 0) {
                GlyphQuad q;
                q.box = {std::round(pen) + static_cast<float>(g->xOffset),
                         baseline + static_cast<float>(g->yOffset), static_cast<float>(g->width),
                         static_cast<float>(g->height)};
                q.u0 = static_cast<float>(g->x) * inv;
                q.v0 = static_cast<float>(g->y) * inv;
                q.u1 = static_cast<float>(g->x + g->width) * inv;
                q.v1 = static_cast<float>(g->y + g->height) * inv;
                block.glyphs.push_back(q);
            }
            // Runs for undrawn characters too: a space has no box but still moves the pen, and a
            // glyph the atlas lacks takes the font's advance.
            pen += g ? g->advance : font.Advance(line[k], fpx);
            if (k + 1 < line.size()) pen += font.Kerning(line[k], line[k + 1], fpx);
        }
    }
    return block;
}

}  // namespace rb
