/*
 * Adds the Animator component class to the registry that the caller passes in.
 */
#include "platform/animation/AnimationRegistry.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Add<Animator>();
}

}  // namespace rb
