#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the engine's own component classes (physics, UI, rendering data, ...) that scene
/// files may name. Each engine module adds its classes here; the game adds its own through
/// RegisterGameComponents.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace rb
