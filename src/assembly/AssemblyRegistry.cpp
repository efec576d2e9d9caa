/*
 * Hands the caller's registry the component types of part placement and the assembly line, then
 * the methods that scene controls can call by name.
 */
#include "assembly/AssemblyRegistry.hpp"

#include "assembly/EnableLegs.hpp"
#include "assembly/EnableSabers.hpp"
#include "assembly/ObjectTranslate.hpp"
#include "assembly/PartsFlick.hpp"
#include "assembly/PlayerEnablePart.hpp"
#include "assembly/RayManager.hpp"
#include "assembly/RobotPartInfo.hpp"
#include "assembly/RobotShowcase.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterAssemblyComponents(ComponentRegistry& registry) {
    registry.Add<ObjectTranslate>();
    registry.Add<RayManager>();
    registry.Add<RobotPartInfo>();
    registry.Add<PartsFlick>();
    registry.Add<EnableLegs>();
    registry.Add<EnableSabers>();
    registry.Add<PlayerEnablePart>();
    registry.Add<RobotShowcase>();

    // Each name is text separate from its method pointer, so renaming the C++ method does not
    // change the name scenes bind to.
    registry.AddOperation("SwitchLines", &PartsFlick::SwitchLines);
    registry.AddOperation("DisableArms", &EnableLegs::DisableArms);
    registry.AddOperation("EnableArms", &EnableLegs::EnableArms);
    registry.AddOperation("EnableParts", &RayManager::EnableParts);
    // Here EnableLegs is a method of RayManager, not the component type of that name added above.
    registry.AddOperation("EnableLegs", &RayManager::EnableLegs);
}

}  // namespace rb
