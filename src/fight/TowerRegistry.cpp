/*
 * Adds the tower level's component classes to the registry, along with the one operation they
 * offer.
 */
#include "fight/TowerRegistry.hpp"

#include "fight/LocationChange.hpp"
#include "fight/NewPlaneAppear.hpp"
#include "fight/PartsDestroy.hpp"
#include "fight/PlaceEnemyOnStart.hpp"
#include "fight/TowerShove.hpp"
#include "fight/TowerTrigger.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterTowerComponents(ComponentRegistry& registry) {
    registry.Add<LocationChange>();
    registry.Add<PlaceEnemyOnStart>();
    registry.Add<NewPlaneAppear>();
    registry.Add<TowerTrigger>();
    registry.Add<PartsDestroy>();
    registry.Add<TowerShove>();
    // Ties the name to the member function, so a scene's push button can call it.
    registry.AddOperation("Shove", &TowerShove::Shove);
}

}  // namespace rb
