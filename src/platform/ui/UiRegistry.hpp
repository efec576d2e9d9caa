#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the engine's UI, input and render component classes (Canvas, RectLayout, Image,
/// Text, Button, Joystick, Camera, MeshRenderer, Outline, ParticleSystem, ParticleRope,
/// FluidEmitter) with the operations a click binding may call on them:
///  - every class: "SetEnabled" (bool);
///  - Button: "SetInteractable" (bool), "Click";
///  - Image: "SetFillAmount" (float), "SetSprite" (string);
///  - Text: "SetText" (string);
///  - ParticleSystem: "Play", "Stop", "Clear";
///  - FluidEmitter: "SetEmissionSpeed" (float);
///  - ParticleRope: "SetTearResistanceMultiplier" (float).
/// Showing and hiding an object is the binding "SetActive" with no component (see Button).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace rb
