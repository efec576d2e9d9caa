#include "game/GameRegistry.hpp"

#include "ads/AdsRegistry.hpp"
#include "ads/OffersRegistry.hpp"
#include "analytics/AnalyticsRegistry.hpp"
#include "assembly/CharacteristicsRegistry.hpp"
#include "flow/EndScreenRegistry.hpp"
#include "flow/PlayStartRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "prototypes/PrototypesRegistry.hpp"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry, const AdAccountSettings& account) {
    RegisterAnalyticsComponents(registry);
    RegisterAdsComponents(registry, account);
    RegisterCharacteristicsComponents(registry);
    RegisterPlayStartComponents(registry);
    RegisterEndScreenComponents(registry);
    RegisterOffersComponents(registry);
    RegisterPrototypesComponents(registry);
}

}  // namespace rb
