#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the reward offers (`RewardManager`, `EnableElements`, `GetElementShow`,
/// `PunchesElementsEnable`, `BtnClick`) with the operations a scene may bind to its buttons:
/// `BtnClick.OnClick`, `EnableElements.DisableBnt` and `PunchesElementsEnable.DisableBtn`.
void RegisterOffersComponents(ComponentRegistry& registry);

}  // namespace rb
