#include "game/GameRegistry.hpp"

#include "ads/AdsRegistry.hpp"
#include "analytics/AnalyticsRegistry.hpp"
#include "assembly/CharacteristicsRegistry.hpp"
#include "fight/RobotRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry, const AdAccountSettings& account) {
    RegisterAnalyticsComponents(registry);
    RegisterAdsComponents(registry, account);
    RegisterCharacteristicsComponents(registry);
    RegisterRobotComponents(registry);
}

}  // namespace rb
