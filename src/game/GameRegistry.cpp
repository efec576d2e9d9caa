#include "game/GameRegistry.hpp"

#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace rb
