#pragma once

#include <cstdint>

namespace rb {

/// One vertex of the user interface, in screen pixels (origin top left, y down). The fragment
/// shader cuts every shape to a rounded rectangle (centre, half size, corner radius, all in
/// pixels) with a one-pixel soft edge; glyphs take their coverage from the atlas.
struct UiVertex {
    /// Shading of a vertex.
    enum Mode : std::uint8_t {
        /// A solid colour within the rounded rectangle.
        kSolid = 0,
        /// A glyph: the colour times the atlas coverage at (u, v).
        kGlyph = 1,
    };
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    float centerX = 0, centerY = 0, halfWidth = 0, halfHeight = 0;
    float radius = 0;
    float mode = kSolid;
};

}  // namespace rb
