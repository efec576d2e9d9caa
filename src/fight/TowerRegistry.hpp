#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the location chooser and the tower level: `LocationChange`, `PlaceEnemyOnStart`,
/// `NewPlaneAppear`, `TowerTrigger` and `PartsDestroy`. None of them offers an operation to a
/// scene's controls.
void RegisterTowerComponents(ComponentRegistry& registry);

}  // namespace rb
