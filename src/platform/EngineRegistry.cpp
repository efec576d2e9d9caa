/*
 * Hands one shared registry to the animation, physics, render and UI modules in turn, so a single
 * call makes all four sets of component classes known.
 */
#include "platform/EngineRegistry.hpp"

#include "platform/animation/AnimationRegistry.hpp"
#include "platform/physics/PhysicsRegistry.hpp"
#include "platform/render/RenderRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/ui/UiRegistry.hpp"

namespace rb {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterAnimationComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace rb
