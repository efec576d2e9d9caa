/*
 * Hands the caller's registry the badge counter and level display components, then the two counter
 * methods that scene controls call by name.
 */
#include "assembly/CharacteristicsRegistry.hpp"

#include "assembly/CharakteristicksAdd.hpp"
#include "assembly/LevelPanelShow.hpp"
#include "assembly/ShowLevelNumber.hpp"
#include "assembly/TagsAndCharakteristiks.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterCharacteristicsComponents(ComponentRegistry& registry) {
    registry.Add<TagsAndCharakteristiks>();
    registry.Add<CharakteristicksAdd>();
    registry.Add<LevelPanelShow>();
    registry.Add<ShowLevelNumber>();

    registry.AddOperation("AddCharakteristics", &TagsAndCharakteristiks::AddCharakteristics);
    // The two names spell their common word differently, so a scene binding must copy each exactly
    // as it stands.
    registry.AddOperation("MinusCharacterisitcs", &TagsAndCharakteristiks::MinusCharacterisitcs);
}

}  // namespace rb
