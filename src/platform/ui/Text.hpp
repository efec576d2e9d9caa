#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"

namespace rb {

/// A line or block of text drawn in its element's rectangle.
class Text final : public ComponentOf<Text> {
  public:
    static constexpr const char* kTypeName = "Text";
    /// Draws or lays out only: pointer events go on to the nearest behaviour above.
    bool Passive() const override { return true; }

    /// Where the text sits within the rectangle.
    enum class Align {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight,
    };

    /// Scene fields: "text", "fontSize" (pixels at the canvas's reference scale), "color",
    /// "alignment" ("topLeft", "top", "topRight", "left", "center", "right", "bottomLeft",
    /// "bottom", "bottomRight"), "raycastTarget" (default false: captions let the pointer
    /// through to the control they label).
    void VisitFields(FieldVisitor& v) override;
    void OnCreate() override;

    /// The text shown (UTF-8).
    const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    /// Font size in reference units; values below 1 are drawn as 1.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    /// Text colour, components 0..1.
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    /// The alignment read from "alignment" (unknown names are reported once, read as Center).
    Align Alignment() const;
    /// Whether the text catches the pointer (see Image::RaycastTarget).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  private:
    std::string text_;
    int fontSize_ = 24;
    Color color_{0.2f, 0.2f, 0.2f, 1};
    std::string alignment_ = "center";
    bool raycastTarget_ = false;
    mutable bool reportedAlign_ = false;
};

}  // namespace rb
