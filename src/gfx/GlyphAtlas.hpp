#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gfx/Font.hpp"

namespace rb {

/// Glyphs of one font rendered on demand into a square one-byte-per-pixel texture, keyed by
/// code point and whole pixel size, placed by stb_rect_pack with a pixel free to the right of
/// and below each glyph. When a glyph finds no room the atlas is marked full: that
/// glyph is left out of this frame and the next BeginFrame starts the atlas afresh.
class GlyphAtlas {
  public:
    static constexpr int kDefaultSize = 1024;
    /// Pixel sizes are rounded and kept within these bounds.
    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 256;

    /// A glyph as drawn: its box in the atlas (empty for blanks) and pen metrics in pixels.
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xOffset = 0, yOffset = 0;
        float advance = 0;
    };

    GlyphAtlas(std::shared_ptr<const Font> font, int size = kDefaultSize);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Call once per frame before drawing text: starts afresh if the last frame overflowed.
    void BeginFrame();
    /// The glyph at a size, rendered now if new; null when it does not fit this frame.
    const Glyph* Find(char32_t codepoint, int pixels);
    /// Rounds and bounds a size as Find uses it.
    static int PixelSize(float pixels);

    const Font& GetFont() const { return *font_; }
    /// Texture side in pixels and its bytes, rows top down.
    int Size() const { return size_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// Changes whenever Pixels change (the GPU copy is refreshed when it differs).
    std::uint64_t Version() const { return version_; }
    std::size_t GlyphCount() const { return glyphs_.size(); }
    /// True when a glyph found no room since the last BeginFrame.
    bool Overflowed() const { return overflowed_; }

  private:
    struct Packer;
    void Reset();
    std::shared_ptr<const Font> font_;
    int size_;
    std::unique_ptr<Packer> packer_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::uint64_t version_ = 1;
    bool overflowed_ = false;
};

}  // namespace rb
