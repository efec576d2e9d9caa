#include "platform/sceneio/EngineComponents.hpp"

#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterEngineComponents(ComponentRegistry& registry) {
    // No engine module has scene-set components yet.
    (void)registry;
}

}  // namespace rb
