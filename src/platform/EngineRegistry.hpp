#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the engine's own component classes that scene files may name: animation,
/// physics, render and UI, each module through its own registry. This unit sits above every
/// engine module so that none of them, and not the scene reader either, needs to know the
/// others; the game adds its own classes through RegisterGameComponents.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace rb
