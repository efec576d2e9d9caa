/*
 * Switches a panel's graphics by whether a caption has text, and fits the panel's height to other
 * objects. Enabling and each frame lead to Update, which sets the enabled flags first and then
 * compares FitKey and the caption's text with those of the last fit. Fit runs only when they
 * differ or fitted_ was cleared.
 */
#include "platform/ui/TextBackdrop.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Screen.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"

namespace rb {
namespace {

// Children are visited whether active or not, so a hidden part already has the right flags when it
// is shown.
template <typename T>
void SwitchAll(SceneObject& object, bool on, bool subtree) {
    // Almost every frame finds them switched already: look first, and take the copy to switch
    // over (handlers may add or remove components) only when one is not.
    const auto& all = object.Components();
    if (std::any_of(all.begin(), all.end(), [on](const std::unique_ptr<Component>& c) {
            const T* t = detail::ComponentAs<const T>(c.get());
            return t && !c->pendingDestroy_ && t->Enabled() != on;
        }))
        for (T* c : object.GetComponents<T>())
            if (c->Enabled() != on) c->SetEnabled(on);
    if (subtree)
        for (SceneObject* child : object.GetTransform().Children()) SwitchAll<T>(*child, on, true);
}

/// The lowest bottom edge (pixels) of the active elements at and below `object`.
void LowestEdge(SceneObject& object, float& bottom) {
    // Objects below an inactive one are inactive in the hierarchy too, so the walk can end here.
    if (!object.ActiveInHierarchy()) return;
    if (RectLayout* l = object.GetComponent<RectLayout>()) {
        const UiRect r = l->ScreenRect();
        if (std::isfinite(r.Bottom())) bottom = std::max(bottom, r.Bottom());
    }
    for (SceneObject* child : object.GetTransform().Children()) LowestEdge(*child, bottom);
}

void AddLayout(const SceneObject& object, std::vector<float>& key) {
    const RectLayout* l = object.GetComponent<RectLayout>();
    if (!l) return;
    for (Vec2 v : {l->anchorMin, l->anchorMax, l->pivot, l->offset, l->size}) {
        key.push_back(v.x);
        key.push_back(v.y);
    }
}

/// Shown flags, layouts and local places of `object` and everything below it.
void AddSubtree(const SceneObject& object, std::vector<float>& key) {
    const bool shown = object.ActiveInHierarchy();
    key.push_back(shown ? 1.0f : 0.0f);
    // A hidden object adds just its 0, so changes inside it cause no refit until it is shown; a
    // shown one with a layout adds 1 + 10 + 4 values before its children.
    if (!shown) return;
    AddLayout(object, key);
    const Vec3 p = object.GetTransform().LocalPosition();
    const Vec3 s = object.GetTransform().LocalScale();
    key.insert(key.end(), {p.x, p.y, s.x, s.y});
    for (const SceneObject* child : object.GetTransform().Children()) AddSubtree(*child, key);
}

}  // namespace

void TextBackdrop::VisitFields(FieldVisitor& v) {
    v.Field("caption", caption, FieldRule{.required = true});
    v.Field("whileEmpty", whileEmpty);
    v.Field("fitBelow", fitBelow, FieldRule{.noNullElements = true});
    v.Field("margin", margin);
}

void TextBackdrop::OnEnable() {
    // Forces a fit on enabling, even if the key still matches the last one.
    fitted_ = false;
    Update();
}

void TextBackdrop::OnFrame() {
    Update();
}

void TextBackdrop::Update() {
    const Text* t = caption.Get();
    // A missing, disabled or hidden caption counts as silent. With whileEmpty the caption must
    // therefore lie outside this subtree: switched off here, it would count as silent on the next
    // update and turn everything on again.
    const bool said = t && t->IsActiveAndEnabled() && !t->GetText().empty();
    const bool shown = whileEmpty ? !said : said;
    SwitchAll<Image>(Owner(), shown, whileEmpty);
    if (whileEmpty) SwitchAll<Text>(Owner(), shown, true);
    if (!shown || fitBelow.empty()) {
        // Forgetting the fit while the panel is hidden makes it fit afresh when it comes back.
        fitted_ = false;
        return;
    }
    std::vector<float> key = FitKey();
    if (fitted_ && key == fittedFor_ && t && t->GetText() == fittedText_) return;
    Fit();
    fittedFor_ = std::move(key);
    fittedText_ = t ? t->GetText() : std::string();
    fitted_ = true;
}

std::vector<float> TextBackdrop::FitKey() const {
    std::vector<float> key;
    key.reserve(fittedFor_.size());
    const Vec2 screen = GetScene().System<Screen>().Size();
    key.insert(key.end(), {screen.x, screen.y});
    if (const RectLayout* own = Owner().GetComponent<RectLayout>()) {
        for (Vec2 v : {own->anchorMin, own->anchorMax, own->pivot, own->offset}) {
            key.push_back(v.x);
            key.push_back(v.y);
        }
        // Only the width goes into the key. The height is what Fit writes, so including it would
        // make each changed height look like a reason to fit again.
        key.push_back(own->size.x);
    }
    for (const Ref<SceneObject>& r : fitBelow)
        if (const SceneObject* o = r.Get()) AddSubtree(*o, key);
    return key;
}

void TextBackdrop::Fit() {
    RectLayout* layout = Owner().GetComponent<RectLayout>();
    if (!layout) return;
    float bottom = -1e30f;
    for (const Ref<SceneObject>& r : fitBelow)
        if (SceneObject* o = r.Get()) LowestEdge(*o, bottom);
    // No active content with a finite edge was found, so the size stays as it is.
    if (bottom < -1e29f) return;
    const UiRect own = layout->ScreenRect();
    const float perUnit = layout->PixelsPerUnit().y;
    // Written as a negated comparison so that a NaN scale is turned away along with zero and
    // negative ones.
    if (!(perUnit > 0) || !std::isfinite(own.y)) return;
    // With own.y 100, a lowest edge at 400, 2 pixels per unit and a margin of 24, the height is
    // 300 / 2 + 24 = 174 units. If the panel is now 360 pixels high with size.y 130, its anchors
    // span 180 - 130 = 50, so size.y becomes 124.
    const float height = (bottom - own.y) / perUnit + (std::isfinite(margin) ? margin : 0.0f);
    // The anchors add their own height; the size is what the element adds to it.
    const float anchored = own.height / perUnit - layout->size.y;
    layout->size.y = std::max(0.0f, height - anchored);
}

}  // namespace rb
