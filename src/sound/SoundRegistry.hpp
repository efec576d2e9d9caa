#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the sound components: `FightSounds` (swings, hits, breaks and the result sting of a
/// fight) and `MenuSounds` (the music and the taps of the menus). Neither offers an operation to
/// a scene's controls.
void RegisterSoundComponents(ComponentRegistry& registry);

}  // namespace rb
