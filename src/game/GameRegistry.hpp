#pragma once

#include "platform/services/Settings.hpp"

namespace rb {

class ComponentRegistry;

/// Registers every component class the game's scenes may name, with its bindable operations.
/// The ad managers are made with the account's SDK key and ad unit ids (empty for tools that
/// only check files).
void RegisterGameComponents(ComponentRegistry& registry, const AdAccountSettings& account = {});

}  // namespace rb
