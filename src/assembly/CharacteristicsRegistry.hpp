#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the sword and shield counters (`TagsAndCharakteristiks`, `CharakteristicksAdd`) and
/// the level displays (`LevelPanelShow`, `ShowLevelNumber`), with the operations a scene binds
/// to its controls: `TagsAndCharakteristiks.AddCharakteristics` and
/// `TagsAndCharakteristiks.MinusCharacterisitcs`, each taking an element's tag as a string.
void RegisterCharacteristicsComponents(ComponentRegistry& registry);

}  // namespace rb
