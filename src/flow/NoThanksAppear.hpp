#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Shows an offer panel's no-thanks control 2 seconds after the panel is shown.
class NoThanksAppear : public ComponentOf<NoThanksAppear> {
  public:
    static constexpr const char* kTypeName = "NoThanksAppear";

    /// The panel's no-thanks control.
    Ref<SceneObject> noThanks;

    /// Shows `noThanks`; run as a delayed call.
    void NoThanksAppearBtn();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Schedules `NoThanksAppearBtn` after 2 s.
    void OnEnable() override;
    /// Hides `noThanks`.
    void OnDisable() override;
};

}  // namespace rb
