#pragma once

#include <string_view>
#include <vector>

#include "gfx/GlyphAtlas.hpp"
#include "gfx/UiVertex.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/UiRect.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiDrawList.hpp"

namespace rb {

/// Turns UI shapes, text and UI draw items into triangles (UiVertex, three per triangle) in
/// drawing order. Text needs a glyph atlas; without one text is left out.
class UiPainter {
  public:
    explicit UiPainter(GlyphAtlas* atlas) : atlas_(atlas) {}

    /// Forgets the triangles (start of a frame).
    void Clear() { vertices_.clear(); }
    /// The game time the frame shows (seconds): images' pulses are drawn as of it.
    void SetTime(double now) { now_ = now; }
    /// A solid four-cornered shape (corners in order round it), e.g. a turned confetti piece.
    void Quad(const Vec2 (&corners)[4], Color color);
    /// A rounded rectangle of a colour; radius in pixels (0: square corners).
    void Rect(UiRect rect, Color color, float radius = 0);
    /// The part of a rounded rectangle an image fill shows (see FillShape).
    void Fill(UiRect rect, Color color, float radius, Image::Fill method, float amount);
    /// Text set in rect (see TextLayout); pixels is the font size in pixels.
    void Label(UiRect rect, std::string_view text, float pixels, Color color, Text::Align align,
               bool wrap = true);
    /// One glyph centred in rect, sized to fit it (icons).
    void Icon(UiRect rect, char32_t codepoint, Color color);
    /// A UI element as the scene shows it: its image (tinted by its button's state, cut by
    /// its fill, with an icon for a known sprite name), then its text. `unitScale` is the
    /// element's pixels per reference unit (text size, corner radii). An image in its pulse
    /// (Image::Pulse) is drawn swollen about its centre and lightened.
    void Item(const UiDrawItem& item, float unitScale);

    /// The icon drawn for a sprite name, or 0 for none: the first word of the name (split at
    /// anything but letters and digits and at camel case, ignoring case) that names an icon
    /// ("close", "play", "star", "heart", "check", "arrow", "hand", ...).
    static char32_t IconFor(std::string_view sprite);
    /// Corner radius in pixels an image with this sprite gets: none without a sprite, a circle
    /// for names with the word "circle", "round", "knob", "dot", "ring" or "joystick", else a
    /// rounded corner of a quarter of the short side, at most 14 units.
    static float CornerRadius(std::string_view sprite, UiRect rect, float unitScale);

    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    std::size_t TriangleCount() const { return vertices_.size() / 3; }

  private:
    UiVertex Vertex(Vec2 p, Color c, UiRect shape, float radius) const;
    GlyphAtlas* atlas_;
    std::vector<UiVertex> vertices_;
    double now_ = 0;
};

}  // namespace rb
