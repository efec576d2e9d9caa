#include "ads/BtnClick.hpp"

#include "ads/RewardManager.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/EventSystem.hpp"

namespace rb {

void BtnClick::OnClick() {
    // The event system selects a button when it is pressed, so the selection is the offer
    // button whose click runs this. With nothing selected (or no offer holder) the offer being
    // paid for stays as it was.
    const EventSystem* events = GetScene().FindSystem<EventSystem>();
    const SceneObject* selected = events ? events->SelectedObject() : nullptr;
    if (!selected || !RewardManager::singletone) return;
    RewardManager::singletone->objectTag = selected->Tag();
}

}  // namespace rb
