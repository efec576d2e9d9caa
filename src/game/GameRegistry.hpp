#pragma once

namespace rb {

class ComponentRegistry;

/// Registers every component class the game's scenes may name, with its bindable operations.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace rb
