/*
 * Fills the registry by calling one registration function per game area, so that scene files can
 * name those component classes. It has to run before a scene is loaded, as GameRuntime::Create
 * does.
 */
#include "game/GameRegistry.hpp"

#include "ads/AdsRegistry.hpp"
#include "ads/OffersRegistry.hpp"
#include "analytics/AnalyticsRegistry.hpp"
#include "assembly/AssemblyRegistry.hpp"
#include "assembly/CharacteristicsRegistry.hpp"
#include "fight/FightCoreRegistry.hpp"
#include "fight/MovementRegistry.hpp"
#include "fight/RobotRegistry.hpp"
#include "fight/TowerRegistry.hpp"
#include "flow/EndScreenRegistry.hpp"
#include "flow/PlayStartRegistry.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "prototypes/PrototypesRegistry.hpp"
#include "sound/SoundRegistry.hpp"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry, const AdAccountSettings& account) {
    RegisterAnalyticsComponents(registry);
    // Of these groups only the ads one is handed the account; another group that needs its ids
    // must have it passed here too.
    RegisterAdsComponents(registry, account);
    RegisterCharacteristicsComponents(registry);
    RegisterAssemblyComponents(registry);
    RegisterPlayStartComponents(registry);
    RegisterEndScreenComponents(registry);
    RegisterOffersComponents(registry);
    RegisterFightCoreComponents(registry);
    RegisterMovementComponents(registry);
    RegisterRobotComponents(registry);
    RegisterTowerComponents(registry);
    RegisterPrototypesComponents(registry);
    RegisterSoundComponents(registry);
}

}  // namespace rb
