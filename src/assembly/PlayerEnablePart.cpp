#include "assembly/PlayerEnablePart.hpp"

#include <cstddef>

#include "fight/RobotsDeath.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

void PlayerEnablePart::OnCreate() {
    robotsDeath = GetScene().Find<RobotsDeath>();
    if (!robotsDeath)
        Log::Error("PlayerEnablePart: no active RobotsDeath; the player's groups are not restored");
}

void PlayerEnablePart::OnEnable() {
    RobotsDeath* referee = robotsDeath.Get();
    if (!referee) return;
    // Indexed walk: activating a group runs its hooks, which must not invalidate the walk.
    for (std::size_t i = 0; i < referee->playerFinishParts.size(); ++i)
        if (SceneObject* group = referee->playerFinishParts[i].Get()) group->SetActive(true);
}

}  // namespace rb
