/*
 * Turns the canvas's scene fields into a pixels-per-unit factor and starts the layout of the
 * elements below it. Creation obtains Input before placing anything, because placement needs the
 * screen size that Input supplies. Scale works from the current fields on each call, so there is
 * no cached factor to refresh after a change.
 */
#include "platform/ui/Canvas.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectLayout.hpp"

namespace rb {

void Canvas::VisitFields(FieldVisitor& v) {
    v.Field("sortOrder", sortOrder);
    v.Field("referenceWidth", referenceWidth);
    v.Field("referenceHeight", referenceHeight);
    v.Field("scaleMode", scaleMode);
    v.Field("matchHeight", matchHeight);
    v.Field("pixelsPerUnit", pixelsPerUnit);
}

void Canvas::OnCreate() {
    Scene& scene = GetScene();
    scene.System<Input>();
    scene.System<EventSystem>();
    (void)Mode();
    PlaceElements();
}

Canvas::ScaleMode Canvas::Mode() const {
    if (scaleMode == "expand") return ScaleMode::Expand;
    if (scaleMode == "shrink") return ScaleMode::Shrink;
    if (scaleMode == "match") return ScaleMode::Match;
    if (scaleMode == "fixed") return ScaleMode::Fixed;
    // Scale comes through here on each call, so the mutable flag keeps a bad name to one error
    // line per canvas.
    if (!reportedMode_) {
        reportedMode_ = true;
        std::string where = owner_ ? Owner().Path() : std::string("?");
        Log::Error("Canvas on '" + where + "': unknown scale mode '" + scaleMode +
                   "', using \"expand\"");
    }
    return ScaleMode::Expand;
}

float Canvas::Scale(Vec2 screen) const {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!positive(screen.x) || !positive(screen.y)) return 1.0f;
    // An unusable reference size is replaced by the screen's own, which makes that axis's ratio 1.
    float rw = positive(referenceWidth) ? referenceWidth : screen.x;
    float rh = positive(referenceHeight) ? referenceHeight : screen.y;
    float sx = screen.x / rw, sy = screen.y / rh;
    float s = 1.0f;
    switch (Mode()) {
        case ScaleMode::Expand:
            s = std::min(sx, sy);
            break;
        case ScaleMode::Shrink:
            s = std::max(sx, sy);
            break;
        case ScaleMode::Match: {
            float m = std::isfinite(matchHeight) ? Clamp(matchHeight, 0.0f, 1.0f) : 0.0f;
            // Averaging logarithms gives a geometric blend: ratios 4 and 1 at m = 0.5 give 2,
            // where a plain average would give 2.5.
            s = std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
            break;
        }
        case ScaleMode::Fixed:
            s = pixelsPerUnit;
            break;
    }
    // Also catches a zero, negative or non-finite pixelsPerUnit, which the fixed mode passes
    // through unchecked.
    return positive(s) ? s : 1.0f;
}

Vec2 Canvas::ScreenSize() const {
    return GetScene().System<Input>().ScreenSize();
}

float Canvas::Scale() const {
    return Scale(ScreenSize());
}

void Canvas::PlaceElements() {
    if (!owner_) return;
    RectLayout::PlaceSubtree(Owner(), ScreenSize());
}

}  // namespace rb
