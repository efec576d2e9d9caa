/*
 * Wraps stb_truetype: a font file is read whole into memory, checked, then queried for metrics,
 * glyphs and coverage bitmaps. LoadDefault goes through DefaultPath and Load, and Load hands its
 * bytes to FromBytes, where the Font is built. The size queries share one em scale, so advances,
 * kerning and bitmaps agree at a given pixel size.
 */
#include "gfx/Font.hpp"

#include <stb/stb_truetype.h>

#include <fstream>
#include <system_error>

#ifndef RAGBOTS_FONT_FILE
#define RAGBOTS_FONT_FILE ""
#endif

namespace rb {

struct Font::Impl {
    // stb keeps a pointer into these bytes instead of a copy, so they must stay unchanged for as
    // long as `info` is used.
    std::vector<std::uint8_t> bytes;
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because deleting Impl needs its full type, which the header lacks.
Font::~Font() = default;

std::filesystem::path Font::DefaultPath() {
    std::error_code ec;
    std::filesystem::path built = RAGBOTS_FONT_FILE;
    // The error code overload reports a failed check as false instead of throwing; the fallback
    // path is returned without a check, leaving Load to report a missing file.
    if (!built.empty() && std::filesystem::is_regular_file(built, ec)) return built;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::unique_ptr<Font> Font::LoadDefault(std::string* error) {
    return Load(DefaultPath(), error);
}

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, std::string* error) {
    constexpr std::uintmax_t kMaxBytes = 32u << 20;
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (ec || size == 0 || size > kMaxBytes) {
        if (error) *error = "font " + path.string() + ": missing, empty or too large";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        if (error) *error = "font " + path.string() + ": cannot be read";
        return nullptr;
    }
    std::unique_ptr<Font> font = FromBytes(std::move(bytes), error);
    if (!font && error) *error = "font " + path.string() + ": " + *error;
    return font;
}

std::unique_ptr<Font> Font::FromBytes(std::vector<std::uint8_t> bytes, std::string* error) {
    std::unique_ptr<Font> font(new Font());
    font->impl_->bytes = std::move(bytes);
    // Taken after the move, so it points into the buffer the font owns.
    const unsigned char* data = font->impl_->bytes.data();
    // Fewer than 12 bytes cannot hold the header, so they get the same negative offset stb gives
    // for data it does not recognise.
    int offset = font->impl_->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset)) {
        if (error) *error = "not a TrueType font";
        return nullptr;
    }
    return font;
}

Font::Metrics Font::VerticalMetrics(float pixels) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
    return {ascent * s, descent * s, gap * s};
}

float Font::Advance(char32_t codepoint, float pixels) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    return advance * stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
}

float Font::Kerning(char32_t first, char32_t second, float pixels) const {
    int k = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(first),
                                          static_cast<int>(second));
    return k * stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
}

bool Font::HasGlyph(char32_t codepoint) const {
    // Glyph index 0 is the missing glyph.
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

Font::Bitmap Font::Rasterise(char32_t codepoint, float pixels) const {
    Bitmap b;
    float s = stbtt_ScaleForMappingEmToPixels(&impl_->info, pixels);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(codepoint), s, s, &x0, &y0, &x1,
                                &y1);
    if (x1 <= x0 || y1 <= y0) return b;
    b.width = x1 - x0;
    b.height = y1 - y0;
    // The box is measured with y down from the baseline, so yOffset is negative for a glyph that
    // rises above it.
    b.xOffset = x0;
    b.yOffset = y0;
    b.pixels.assign(static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height), 0);
    stbtt_MakeCodepointBitmap(&impl_->info, b.pixels.data(), b.width, b.height, b.width, s, s,
                              static_cast<int>(codepoint));
    return b;
}

}  // namespace rb
