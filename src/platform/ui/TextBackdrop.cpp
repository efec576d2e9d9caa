#include "platform/ui/TextBackdrop.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"

namespace rb {
namespace {

template <typename T>
void SwitchAll(SceneObject& object, bool on, bool subtree) {
    for (T* c : object.GetComponents<T>())
        if (c->Enabled() != on) c->SetEnabled(on);
    if (subtree)
        for (SceneObject* child : object.GetTransform().Children()) SwitchAll<T>(*child, on, true);
}

/// The lowest bottom edge (pixels) of the active elements at and below `object`.
void LowestEdge(SceneObject& object, float& bottom) {
    if (!object.ActiveInHierarchy()) return;
    if (RectLayout* l = object.GetComponent<RectLayout>()) {
        const UiRect r = l->ScreenRect();
        if (std::isfinite(r.Bottom())) bottom = std::max(bottom, r.Bottom());
    }
    for (SceneObject* child : object.GetTransform().Children()) LowestEdge(*child, bottom);
}

}  // namespace

void TextBackdrop::VisitFields(FieldVisitor& v) {
    v.Field("caption", caption, FieldRule{.required = true});
    v.Field("whileEmpty", whileEmpty);
    v.Field("fitBelow", fitBelow, FieldRule{.noNullElements = true});
    v.Field("margin", margin);
}

void TextBackdrop::OnEnable() {
    Update();
}

void TextBackdrop::OnFrame() {
    Update();
}

void TextBackdrop::Update() {
    const Text* t = caption.Get();
    const bool said = t && t->IsActiveAndEnabled() && !t->GetText().empty();
    const bool shown = whileEmpty ? !said : said;
    SwitchAll<Image>(Owner(), shown, whileEmpty);
    if (whileEmpty) SwitchAll<Text>(Owner(), shown, true);
    if (shown && !fitBelow.empty()) Fit();
}

void TextBackdrop::Fit() {
    RectLayout* layout = Owner().GetComponent<RectLayout>();
    if (!layout) return;
    float bottom = -1e30f;
    for (const Ref<SceneObject>& r : fitBelow)
        if (SceneObject* o = r.Get()) LowestEdge(*o, bottom);
    if (bottom < -1e29f) return;
    const UiRect own = layout->ScreenRect();
    const float perUnit = layout->PixelsPerUnit().y;
    if (!(perUnit > 0) || !std::isfinite(own.y)) return;
    const float height = (bottom - own.y) / perUnit + (std::isfinite(margin) ? margin : 0.0f);
    // The anchors add their own height; the size is what the element adds to it.
    const float anchored = own.height / perUnit - layout->size.y;
    layout->size.y = std::max(0.0f, height - anchored);
}

}  // namespace rb
