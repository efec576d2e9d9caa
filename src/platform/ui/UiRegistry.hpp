#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the UI component classes (Canvas, RectLayout, Image, Text, Button, Joystick,
/// PhysicsPicker) with the operations a click binding may call on them:
///  - every class but PhysicsPicker: "SetEnabled" (bool);
///  - Button: "SetInteractable" (bool), "Click";
///  - Image: "SetFillAmount" (float), "SetSprite" (string);
///  - Text: "SetText" (string).
/// Showing and hiding an object is the binding "SetActive" with no component (see Button).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace rb
