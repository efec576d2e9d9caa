#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the robot's own component class, `PhyshicsPart` (a physical bone whose joint
/// follows its animated twin). It has no bindable operations.
void RegisterRobotComponents(ComponentRegistry& registry);

}  // namespace rb
