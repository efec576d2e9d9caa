#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the part placement and assembly line components (`ObjectTranslate`, `RayManager`,
/// `RobotPartInfo`, `PartsFlick`, `EnableLegs`, `EnableSabers`, `PlayerEnablePart`), with the
/// operations a scene may bind to its controls, none taking an argument:
/// `PartsFlick.SwitchLines`, `EnableLegs.DisableArms`, `EnableLegs.EnableArms`,
/// `RayManager.EnableParts` and `RayManager.EnableLegs`.
void RegisterAssemblyComponents(ComponentRegistry& registry);

}  // namespace rb
