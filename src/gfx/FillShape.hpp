#pragma once

#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/UiRect.hpp"
#include "platform/ui/Image.hpp"

namespace rb {

/// The part of an image's rectangle its fill amount shows, as a polygon in screen pixels
/// (y down) that is drawn as a fan of triangles from its first point.
///
/// Horizontal: from the left edge rightwards. Vertical: from the bottom edge upwards. Radial:
/// clockwise from the top, starting at the top edge's middle and sweeping about the centre, a
/// full turn at 1; its first point is the centre. None: the whole rectangle. An amount of 0
/// (or an empty rectangle) gives no polygon.
class FillShape {
  public:
    static std::vector<Vec2> Polygon(UiRect rect, Image::Fill method, float amount);
    /// Area of a polygon (absolute value), in square pixels.
    static float Area(const std::vector<Vec2>& polygon);
};

}  // namespace rb
