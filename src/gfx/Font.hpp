#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rb {

/// A TrueType font read from a file (stb_truetype inside). Sizes are pixels per em.
class Font {
  public:
    /// Vertical metrics at a size, in pixels: ascent above the baseline (positive), descent
    /// below it (negative), extra gap between lines.
    struct Metrics {
        float ascent = 0, descent = 0, lineGap = 0;
        float LineHeight() const { return ascent - descent + lineGap; }
    };
    /// A glyph's coverage bitmap (one byte per pixel, rows top down) and where its top-left
    /// corner sits relative to the pen on the baseline.
    struct Bitmap {
        int width = 0, height = 0, xOffset = 0, yOffset = 0;
        std::vector<std::uint8_t> pixels;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads a font file (at most 32 MiB). Null with *error set when it cannot be read or is not
    /// a TrueType font.
    static std::unique_ptr<Font> Load(const std::filesystem::path& path, std::string* error);
    /// The same from bytes in memory.
    static std::unique_ptr<Font> FromBytes(std::vector<std::uint8_t> bytes, std::string* error);
    /// The game's font: the copy of DejaVu Sans made at build time next to the build, else the
    /// system's copy.
    static std::filesystem::path DefaultPath();
    /// Loads DefaultPath(); null with *error when it is missing.
    static std::unique_ptr<Font> LoadDefault(std::string* error);

    Metrics VerticalMetrics(float pixels) const;
    /// Pen advance of a code point, in pixels.
    float Advance(char32_t codepoint, float pixels) const;
    /// Kerning between two code points, in pixels (usually 0 or negative).
    float Kerning(char32_t first, char32_t second, float pixels) const;
    /// Whether the font has a glyph for the code point (else the missing-glyph box is drawn).
    bool HasGlyph(char32_t codepoint) const;
    /// Renders a glyph; empty (0 x 0) for blanks.
    Bitmap Rasterise(char32_t codepoint, float pixels) const;

  private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rb
