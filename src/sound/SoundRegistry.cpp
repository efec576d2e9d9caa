/*
 * Puts both sound component types into the given registry, which needs their full class
 * definitions.
 */
#include "sound/SoundRegistry.hpp"

#include "platform/sceneio/ComponentRegistry.hpp"
#include "sound/FightSounds.hpp"
#include "sound/MenuSounds.hpp"

namespace rb {

void RegisterSoundComponents(ComponentRegistry& registry) {
    registry.Add<FightSounds>();
    registry.Add<MenuSounds>();
}

}  // namespace rb
