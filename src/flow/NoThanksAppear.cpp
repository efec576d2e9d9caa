#include "flow/NoThanksAppear.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void NoThanksAppear::NoThanksAppearBtn() {
    noThanks->SetActive(true);
}

void NoThanksAppear::VisitFields(FieldVisitor& v) {
    v.Field("noThanks", noThanks, FieldRule{.required = true});
}

void NoThanksAppear::OnEnable() {
    Invoke(&NoThanksAppear::NoThanksAppearBtn, 2.0);
}

void NoThanksAppear::OnDisable() {
    // The call scheduled by the last showing stays pending and still shows the control.
    noThanks->SetActive(false);
}

}  // namespace rb
