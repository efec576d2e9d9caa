#include "game/GameRegistry.hpp"

#include "analytics/AnalyticsRegistry.hpp"
#include "platform/animation/AnimationRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/ui/UiRegistry.hpp"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry) {
    RegisterAnimationComponents(registry);
    RegisterUiComponents(registry);
    RegisterAnalyticsComponents(registry);
}

}  // namespace rb
