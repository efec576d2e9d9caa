#pragma once

#include <algorithm>

#include "platform/core/Math.hpp"

namespace rb {

/// An axis-aligned rectangle on the screen, in pixels, origin at the top left, y growing down.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    /// Edges and centre in pixels.
    float Left() const { return x; }
    float Top() const { return y; }
    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when p lies inside, edges included.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= Right() && p.y >= y && p.y <= Bottom();
    }
    /// True when this rectangle lies entirely within other, edges included.
    bool Within(const UiRect& other) const {
        return x >= other.x && y >= other.y && Right() <= other.Right() &&
               Bottom() <= other.Bottom();
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace rb
