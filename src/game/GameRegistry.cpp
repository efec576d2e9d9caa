#include "game/GameRegistry.hpp"

#include "analytics/AnalyticsRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry) { RegisterAnalyticsComponents(registry); }

}  // namespace rb
