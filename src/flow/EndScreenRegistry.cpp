/*
 * Makes the end screen's component types known to a registry and names two WinElements methods.
 */
#include "flow/EndScreenRegistry.hpp"

#include "flow/FillImage.hpp"
#include "flow/FillImageManager.hpp"
#include "flow/NoThanksAppear.hpp"
#include "flow/WinElements.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterEndScreenComponents(ComponentRegistry& registry) {
    registry.Add<WinElements>();
    // TowerTrigger::ShowResult calls these two by the same strings; a name that differs leaves the
    // result without text.
    registry.AddOperation("VictoryText", &WinElements::VictoryText);
    registry.AddOperation("FailedText", &WinElements::FailedText);
    registry.Add<FillImage>();
    registry.Add<FillImageManager>();
    registry.Add<NoThanksAppear>();
}

}  // namespace rb
