#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class RayManager;

/// A part card: pressing it fits its kind onto the limb group whose turn it is.
class ObjectTranslate : public ComponentOf<ObjectTranslate> {
  public:
    static constexpr const char* kTypeName = "ObjectTranslate";

    /// The card's local position when created; restored on pointer up.
    Vec3 startPos;
    /// The scene's ray manager, looked up at start.
    Ref<RayManager> _rayManager;
    /// The card's number; pressing card 1 hides the tutorial's hand.
    int number = 0;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Records `startPos`.
    void OnCreate() override;
    /// Looks up `_rayManager`.
    void OnStart() override;
    /// The card press.
    void OnPointerDown(const PointerEvent& event) override;
    /// Puts the card back at `startPos`.
    void OnPointerUp(const PointerEvent& event) override;
};

}  // namespace rb
