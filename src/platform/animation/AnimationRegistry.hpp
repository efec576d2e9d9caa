#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the animation module's component classes (Animator) so scene files can name them.
/// Called by RegisterEngineComponents (platform/EngineRegistry).
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace rb
