#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Shows the assembly tutorial with a pulsing hand until the first part is fitted.
class TutorLogic : public ComponentOf<TutorLogic> {
  public:
    static constexpr const char* kTypeName = "TutorLogic";

    /// The tutorial overlay.
    Ref<SceneObject> tutorial;
    /// The pointing hand, pulsed by a scale tween.
    Ref<SceneObject> hand;

    /// Hides the hand.
    void HandDeactive();
    /// Hides the tutorial for good in this run.
    void TutorDeactive();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Hides everything if "Tutor" is stored, else shows the overlay and pulses the hand.
    void OnStart() override;
    /// Shows the hand again when the pointer is released.
    void OnFrame() override;
};

}  // namespace rb
