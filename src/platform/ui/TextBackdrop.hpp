#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Text;

/// Presentation: the Images on this object (a panel behind a caption) are drawn only while
/// `caption` is shown and has something to say, so a screen that is shown before its caption is set
/// (the end screen over the first assembly screen) stays see-through. With `whileEmpty` it is the
/// other way round, and the Images and Texts of the whole subtree are switched: what the result
/// screen should not show (the fight's health bars) is drawn only while the caption is empty. It
/// switches enabled flags and nothing else; give the Images no raycast target so they never catch
/// the pointer.
///
/// A panel with `fitBelow` objects fits its content: while it is drawn, its RectLayout's height
/// is set so that its bottom edge lies `margin` units below the lowest bottom edge of those
/// objects (and their children) that are active, its top edge staying where it is (give it a top
/// pivot). A card that holds only a caption and a face is then no taller than they are. It fits
/// when it comes into view and again only when what decides the fit changes: the caption's
/// text, which of those objects are shown, their layouts and places, its own layout apart from
/// its height, or the screen's size.
class TextBackdrop : public ComponentOf<TextBackdrop> {
  public:
    static constexpr const char* kTypeName = "TextBackdrop";

    /// The caption the panel belongs to.
    Ref<Text> caption;
    /// Draw while the caption is empty instead, the whole subtree.
    bool whileEmpty = false;
    /// The content whose lowest edge the panel's bottom follows; empty: the size is left alone.
    std::vector<Ref<SceneObject>> fitBelow;
    /// Space below the lowest content edge, in the canvas's units.
    float margin = 24;

    /// Scene fields: "caption", "whileEmpty", "fitBelow", "margin".
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnFrame() override;

  private:
    void Update();
    void Fit();
    // What the last fit was made for (see the class comment); refitted when it differs.
    std::vector<float> FitKey() const;
    std::vector<float> fittedFor_;
    std::string fittedText_;
    bool fitted_ = false;
};

}  // namespace rb
