/*
 * Adds the robot's bone component class to the registry it is handed.
 */
#include "fight/RobotRegistry.hpp"

#include "fight/PhyshicsPart.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterRobotComponents(ComponentRegistry& registry) {
    registry.Add<PhyshicsPart>();
}

}  // namespace rb
