#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rb {

/// A coloured, optionally textured rectangle of the UI, covering its element's rectangle. A
/// filled image shows only the part given by its fill amount (health bars, meters).
class Image final : public ComponentOf<Image> {
  public:
    static constexpr const char* kTypeName = "Image";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }

    /// How the fill amount cuts the image for the renderer.
    enum class Fill {
        /// The whole image; the fill amount is kept but not drawn.
        None,
        /// From the left edge rightwards.
        Horizontal,
        /// From the bottom edge upwards.
        Vertical,
        /// Clockwise from the top, a full turn at 1.
        Radial,
    };

    /// Scene fields: "sprite", "color", "fillAmount" (kept within 0..1 as it is read),
    /// "fillMethod" ("none", "horizontal", "vertical", "radial"), "raycastTarget".
    void VisitFields(FieldVisitor& v) override;
    void OnCreate() override;

    /// The sprite's name (an asset name; empty draws a plain rectangle of the colour).
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    /// Tint, components 0..1 (the sprite's texels are multiplied by it).
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    /// The fill amount, single precision, always within 0..1.
    float FillAmount() const { return fillAmount_; }
    /// Stores amount kept within 0..1: below 0 (and NaN) is stored as 0, above 1 as 1.
    void SetFillAmount(float amount) { fillAmount_ = ClampFill(amount); }
    /// The fill method read from the scene's "fillMethod".
    Fill FillMethod() const;
    void SetFillMethod(Fill method);

    /// Whether the image catches the pointer (blocks what lies under it and receives presses).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    /// amount kept within 0..1, NaN as 0.
    static float ClampFill(float amount);

    /// Presentation only: the image swells and brightens at game time `time` (a health bar
    /// taking a hit) and settles over kPulseSeconds. No rule reads it.
    void Pulse(double time) { pulseTime_ = time; }
    /// How far into its pulse the image is at game time `now`: 1 at the start, 0 when settled.
    float PulseAt(double now) const {
        const double age = now - pulseTime_;
        return age >= 0 && age < kPulseSeconds ? static_cast<float>(1 - age / kPulseSeconds) : 0;
    }
    static constexpr double kPulseSeconds = 0.3;

  private:
    std::string sprite_;
    Color color_{1, 1, 1, 1};
    float fillAmount_ = 1.0f;
    std::string fillMethod_ = "none";
    bool raycastTarget_ = true;
    mutable bool reportedFill_ = false;
    double pulseTime_ = -1e9;
};

}  // namespace rb
