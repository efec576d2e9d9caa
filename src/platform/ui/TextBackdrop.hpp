#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Text;

/// Presentation: the Image on this object (a panel behind a caption) is drawn only while
/// `caption` has something to say, so a screen that is shown before its caption is set (the end
/// screen over the first assembly screen) stays see-through. It switches the Image's enabled
/// flag and nothing else; give the Image no raycast target so it never catches the pointer.
class TextBackdrop : public ComponentOf<TextBackdrop> {
  public:
    static constexpr const char* kTypeName = "TextBackdrop";

    /// The caption the panel belongs to.
    Ref<Text> caption;

    /// Scene fields: "caption".
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnFrame() override;

  private:
    void Update();
};

}  // namespace rb
