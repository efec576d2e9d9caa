/*
 * Packs rectangles left to right on horizontal shelves stacked from y 0. Insert uses the
 * shallowest shelf that fits or opens another at bottom_; nullopt means an empty size or no room.
 */
#include "gfx/AtlasPacker.hpp"

namespace rb {

AtlasPacker::AtlasPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding < 0 ? 0 : padding) {}

void AtlasPacker::Clear() {
    shelves_.clear();
    bottom_ = 0;
}

std::optional<AtlasPacker::Spot> AtlasPacker::Insert(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    int pw = w + padding_, ph = h + padding_;
    if (pw > width_ + padding_ || ph > height_ + padding_) return std::nullopt;
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        // The right edge is tested without padding: an item 10 wide still fits at 90 in a width of
        // 100.
        if (s.height < ph || s.used + w > width_) continue;
        // Prefer the shelf that wastes the least height; skip shelves far too tall.
        if (s.height > h * 2 + 4) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        if (bottom_ + h > height_) return std::nullopt;
        shelves_.push_back({bottom_, ph, 0});
        bottom_ += ph;
        best = &shelves_.back();
    }
    Spot spot{best->used, best->y};
    best->used += pw;
    return spot;
}

}  // namespace rb
