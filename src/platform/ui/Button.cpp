/*
 * Turns pointer events into a pressed look and runs the configured actions on a click. Pointer
 * down and up only move the pressed flag, which selects the tint; a click does not consult it.
 * Click runs the bindings in list order, then raises onClick. A binding that cannot be carried out
 * logs one error and returns, so the ones after it still get their turn.
 */
#include "platform/ui/Button.hpp"

#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void Button::VisitFields(FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Field("clickBindings", bindings_);
    v.Field("normalColor", normalColor_);
    v.Field("pressedColor", pressedColor_);
    v.Field("disabledColor", disabledColor_);
}

void Button::OnPointerDown(const PointerEvent&) {
    if (interactable_) pressed_ = true;
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

// Clears the press here as well, so a button disabled while held does not come back looking
// pressed.
void Button::OnDisable() {
    pressed_ = false;
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
}

Button::State Button::GetState() const {
    // Tested first, so the disabled state wins over a press.
    if (!interactable_) return State::Disabled;
    return pressed_ ? State::Pressed : State::Normal;
}

Color Button::Tint() const {
    switch (GetState()) {
        case State::Pressed:
            return pressedColor_;
        case State::Disabled:
            return disabledColor_;
        case State::Normal:
            break;
    }
    return normalColor_;
}

void Button::Click() {
    // Checked here and not in OnPointerClick, so direct calls to Click obey the same conditions.
    if (!interactable_ || !IsActiveAndEnabled()) return;
    // Copied: a binding may change this button's bindings or destroy it.
    std::vector<ClickBinding> bindings = bindings_;
    for (std::size_t i = 0; i < bindings.size(); ++i)
        Scene::Guard(this, "click binding", [&] { RunBinding(bindings[i], i); });
    onClick.Raise();
}

void Button::RunBinding(const ClickBinding& b, std::size_t index) {
    // Prefix for the errors below: component "Door" with operation "Open" ends in "(Door.Open)",
    // an empty component with "SetActive" in "(SetActive)". The index counts from 0.
    std::string where =
        "Button on '" + Owner().Path() + "': click binding " + std::to_string(index) + " (" +
        (b.component.empty() ? std::string() : b.component + ".") + b.operation + ")";
    SceneObject* target = b.target.Get();
    if (!target) {
        Log::Error(where + ": the target object is missing");
        return;
    }
    // An empty component name addresses the object itself, whose one operation is SetActive.
    if (b.component.empty()) {
        if (b.operation != "SetActive") {
            Log::Error(where + ": an object has no operation '" + b.operation + "'");
        } else if (const bool* on = std::get_if<bool>(&b.argument)) {
            target->SetActive(*on);
        } else {
            Log::Error(where + ": SetActive needs a bool argument");
        }
        return;
    }
    Component* c = target->GetComponentByName(b.component);
    if (!c) {
        Log::Error(where + ": no " + b.component + " on '" + target->Path() + "'");
        return;
    }
    const ComponentRegistry* registry = GetScene().Registry();
    if (!registry) {
        Log::Error(where + ": the scene has no component registry");
        return;
    }
    if (registry->Call(*c, b.operation, b.argument)) return;
    // Call's false result does not say why it failed; looking the operation up by name separates a
    // bad argument from an unknown operation.
    if (registry->FindOperation(b.component, b.operation, nullptr))
        Log::Error(where + ": the argument is of the wrong kind");
    else
        Log::Error(where + ": " + b.component + " has no operation '" + b.operation + "'");
}

}  // namespace rb
