#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rb {

/// The root of a piece of screen-space user interface. Every UI element below it (objects with
/// a RectLayout, an Image, a Text, a Button or a Joystick) is laid out in the canvas's reference
/// units and drawn over the 3D view. Canvases are drawn, and hit-tested, by ascending sort order;
/// equal orders go by scene order (later on top). A canvas below another canvas is laid out as
/// an element of it but still draws by its own sort order.
///
/// Reference units become pixels through the canvas scale (see Scale). The canvas itself
/// covers the whole screen; its origin is the top-left corner. Its own transform is not read.
///
/// Creating a canvas creates the scene's Input and EventSystem and places every element below.
class Canvas final : public ComponentOf<Canvas> {
  public:
    static constexpr const char* kTypeName = "Canvas";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }

    /// How reference units map to pixels.
    enum class ScaleMode {
        /// Scale = min(screen / reference) on both axes: the whole reference area stays on
        /// screen, the canvas grows on the other axis. The default; keeps a portrait layout
        /// whole on a landscape window and the other way round.
        Expand,
        /// Scale = max(screen / reference): the reference area covers the screen.
        Shrink,
        /// Blend of the width and height ratios (logarithmic), `matchHeight` 0 = width.
        Match,
        /// A fixed number of pixels per unit, `pixelsPerUnit`.
        Fixed,
    };

    /// Draw order among canvases; higher is drawn later (on top) and hit first.
    int sortOrder = 0;
    /// Reference resolution in units: the screen the layout was authored for (portrait phone).
    float referenceWidth = 390;
    float referenceHeight = 844;
    /// "expand" (default), "shrink", "match" or "fixed"; anything else is reported once and
    /// read as "expand".
    std::string scaleMode = "expand";
    /// For "match": 0 follows the width ratio, 1 the height ratio, between blends. 0..1.
    float matchHeight = 0;
    /// For "fixed": pixels per unit.
    float pixelsPerUnit = 1;

    /// Scene fields: "sortOrder", "referenceWidth", "referenceHeight", "scaleMode",
    /// "matchHeight", "pixelsPerUnit".
    void VisitFields(FieldVisitor& v) override;
    /// Makes sure the scene has its Input and EventSystem and places the elements below.
    void OnCreate() override;

    /// The scale mode read from `scaleMode`.
    ScaleMode Mode() const;
    /// Pixels per reference unit for a screen of `screen` pixels. Always positive and finite.
    float Scale(Vec2 screen) const;
    /// Pixels per reference unit for the scene's current screen size.
    float Scale() const;
    /// The scene's current screen size in pixels (from its Input).
    Vec2 ScreenSize() const;
    /// Lays out every element below this canvas now (it is also done on demand and each frame).
    void PlaceElements();

  private:
    mutable bool reportedMode_ = false;
};

}  // namespace rb
