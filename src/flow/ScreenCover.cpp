#include "flow/ScreenCover.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace rb {

void ScreenCover::VisitFields(FieldVisitor& v) {
    v.Field("covered", covered);
}

void ScreenCover::OnEnable() {
    hidden_.clear();
    for (const Ref<Canvas>& ref : covered) {
        Canvas* canvas = ref.Get();
        if (!canvas || !canvas->Enabled()) continue;
        canvas->SetEnabled(false);
        hidden_.push_back(ref);
    }
}

void ScreenCover::OnDisable() {
    // Also runs while the scene is torn down, when the canvases may already be gone.
    for (const Ref<Canvas>& ref : hidden_)
        if (Canvas* canvas = ref.Get()) canvas->SetEnabled(true);
    hidden_.clear();
}

}  // namespace rb
