#include "gfx/GlyphAtlas.hpp"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace rb {

/// stb_rect_pack's skyline over the texture. Every rectangle asks for one pixel more each way
/// and the packing area is one pixel larger than the texture, so glyphs keep a free pixel to
/// their right and below yet may touch the texture's far edges.
struct GlyphAtlas::Packer {
    static constexpr int kPadding = 1;
    stbrp_context context{};
    std::vector<stbrp_node> nodes;

    explicit Packer(int size) : nodes(static_cast<std::size_t>(size + kPadding)) { Clear(); }
    void Clear() {
        int side = static_cast<int>(nodes.size());
        stbrp_init_target(&context, side, side, nodes.data(), side);
    }
    struct Spot {
        int x = 0, y = 0;
    };
    std::optional<Spot> Insert(int w, int h) {
        stbrp_rect rect{};
        rect.w = w + kPadding;
        rect.h = h + kPadding;
        if (!stbrp_pack_rects(&context, &rect, 1) || !rect.was_packed) return std::nullopt;
        return Spot{rect.x, rect.y};
    }
};

GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font, int size)
    : font_(std::move(font)), size_(std::max(size, 16)), packer_(std::make_unique<Packer>(size_)) {
    pixels_.assign(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
    Reset();
}

GlyphAtlas::~GlyphAtlas() = default;

int GlyphAtlas::PixelSize(float pixels) {
    if (!std::isfinite(pixels)) return kMinPixels;
    return static_cast<int>(std::clamp(std::lround(pixels), static_cast<long>(kMinPixels),
                                       static_cast<long>(kMaxPixels)));
}

void GlyphAtlas::Reset() {
    glyphs_.clear();
    packer_->Clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    // A white texel at (0, 0) for anything drawn solid through the text path: the first
    // rectangle on an empty skyline goes to the corner.
    (void)packer_->Insert(2, 2);
    pixels_[0] = pixels_[1] = pixels_[static_cast<std::size_t>(size_)] =
        pixels_[static_cast<std::size_t>(size_) + 1] = 255;
    ++version_;
}

void GlyphAtlas::BeginFrame() {
    if (overflowed_) Reset();
    overflowed_ = false;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t codepoint, int pixels) {
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    std::uint64_t key =
        (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixels);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (overflowed_) return nullptr;
    float px = static_cast<float>(pixels);
    Font::Bitmap bitmap = font_->Rasterise(codepoint, px);
    Glyph g;
    g.advance = font_->Advance(codepoint, px);
    g.xOffset = bitmap.xOffset;
    g.yOffset = bitmap.yOffset;
    if (bitmap.width > 0) {
        std::optional<Packer::Spot> spot = packer_->Insert(bitmap.width, bitmap.height);
        if (!spot) {
            overflowed_ = true;
            return nullptr;
        }
        g.x = spot->x;
        g.y = spot->y;
        g.width = bitmap.width;
        g.height = bitmap.height;
        for (int row = 0; row < g.height; ++row)
            std::memcpy(
                &pixels_[static_cast<std::size_t>(g.y + row) * static_cast<std::size_t>(size_) +
                         static_cast<std::size_t>(g.x)],
                &bitmap.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(g.width)],
                static_cast<std::size_t>(g.width));
        ++version_;
    }
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace rb
