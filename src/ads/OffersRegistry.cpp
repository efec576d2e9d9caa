/*
 * Makes the reward-offer components known to the component registry, together with the button
 * operations that scenes refer to by name.
 */
#include "ads/OffersRegistry.hpp"

#include "ads/BtnClick.hpp"
#include "ads/EnableElements.hpp"
#include "ads/GetElementShow.hpp"
#include "ads/PunchesElementsEnable.hpp"
#include "ads/RewardManager.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterOffersComponents(ComponentRegistry& registry) {
    registry.Add<RewardManager>();
    registry.Add<EnableElements>();
    registry.Add<GetElementShow>();
    registry.Add<PunchesElementsEnable>();
    registry.Add<BtnClick>();

    // The last two names differ only in their final letters but reach different classes, so keep
    // each spelling with its method.
    registry.AddOperation("OnClick", &BtnClick::OnClick);
    registry.AddOperation("DisableBnt", &EnableElements::DisableBnt);
    registry.AddOperation("DisableBtn", &PunchesElementsEnable::DisableBtn);
}

}  // namespace rb
