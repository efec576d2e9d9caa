#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the play start and the menu components (`PlayBtnEvents`, `StartLevel`,
/// `TutorLogic`, `InMenuEvent`, `SendMenuEvent`, the sound switch `MuteButton`) with the operations
/// a scene may bind to its controls: `PlayBtnEvents.GameStart`, `TutorLogic.HandDeactive` and
/// `TutorLogic.TutorDeactive`.
void RegisterPlayStartComponents(ComponentRegistry& registry);

}  // namespace rb
