#include "game/GameRegistry.hpp"

#include "analytics/AnalyticsRegistry.hpp"
#include "platform/animation/AnimationRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterAnimationComponents(registry);
    RegisterAnalyticsComponents(registry);
}

}  // namespace rb
