/*
 * Keeps the fill settings in a form the scene fields and the renderer can share. The method is
 * stored as text and turned into an enumerator by FillMethod on each call; OnCreate calls it once
 * so that an unknown name is logged at creation, not at first use.
 */
#include "platform/ui/Image.hpp"

#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"

namespace rb {

float Image::ClampFill(float amount) {
    // NaN fails both range comparisons and would be returned unchanged, hence the explicit test.
    if (std::isnan(amount) || amount < 0.0f) return 0.0f;
    if (amount > 1.0f) return 1.0f;
    return amount;
}

void Image::VisitFields(FieldVisitor& v) {
    v.Field("sprite", sprite_);
    v.Field("color", color_);
    v.Field("fillAmount", fillAmount_);
    // The visitor works on the member directly, bypassing SetFillAmount, so the range is restored
    // here: 1.7 becomes 1.
    fillAmount_ = ClampFill(fillAmount_);
    v.Field("fillMethod", fillMethod_);
    v.Field("raycastTarget", raycastTarget_);
}

void Image::OnCreate() {
    (void)FillMethod();
}

Image::Fill Image::FillMethod() const {
    if (fillMethod_ == "none") return Fill::None;
    if (fillMethod_ == "horizontal") return Fill::Horizontal;
    if (fillMethod_ == "vertical") return Fill::Vertical;
    if (fillMethod_ == "radial") return Fill::Radial;
    if (!reportedFill_) {
        reportedFill_ = true;
        std::string where = owner_ ? Owner().Path() : std::string("?");
        Log::Error("Image on '" + where + "': unknown fill method '" + fillMethod_ +
                   "', drawing it whole");
    }
    return Fill::None;
}

// Writes the same spellings that FillMethod accepts.
void Image::SetFillMethod(Fill method) {
    switch (method) {
        case Fill::None:
            fillMethod_ = "none";
            break;
        case Fill::Horizontal:
            fillMethod_ = "horizontal";
            break;
        case Fill::Vertical:
            fillMethod_ = "vertical";
            break;
        case Fill::Radial:
            fillMethod_ = "radial";
            break;
    }
}

}  // namespace rb
