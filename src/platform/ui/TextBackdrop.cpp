#include "platform/ui/TextBackdrop.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace rb {

void TextBackdrop::VisitFields(FieldVisitor& v) {
    v.Field("caption", caption, FieldRule{.required = true});
}

void TextBackdrop::OnEnable() {
    Update();
}

void TextBackdrop::OnFrame() {
    Update();
}

void TextBackdrop::Update() {
    const Text* t = caption.Get();
    const bool shown = t && !t->GetText().empty();
    for (Image* image : Owner().GetComponents<Image>())
        if (image->Enabled() != shown) image->SetEnabled(shown);
}

}  // namespace rb
