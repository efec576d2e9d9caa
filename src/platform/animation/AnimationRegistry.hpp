#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the animation module's component classes (Animator) so scene files can name them.
/// Called once by the composition root while it fills the registry.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace rb
