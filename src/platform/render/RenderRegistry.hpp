#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the render component classes (Camera, MeshRenderer, Outline, ParticleSystem,
/// ParticleRope, FluidEmitter, CameraFraming, HitFeedback, TextBackdrop) with the operations a
/// click binding may call on them:
///  - every class: "SetEnabled" (bool);
///  - ParticleSystem: "Play", "Stop", "Clear";
///  - FluidEmitter: "SetEmissionSpeed" (float);
///  - ParticleRope: "SetTearResistanceMultiplier" (float).
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace rb
