#include "flow/SendMenuEvent.hpp"

#include <exception>

#include "analytics/AmplitudeManager.hpp"
#include "fight/AnimationControl.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

void SendMenuEvent::OnEnable() {
    AmplitudeManager* analytics = GetScene().Find<AmplitudeManager>();
    if (!analytics) throw MissingReference("SendMenuEvent: no AmplitudeManager in the scene");
    analytics->SendMenuEvent();

    AnimationControl* animation = GetScene().Find<AnimationControl>();
    if (!animation) throw MissingReference("SendMenuEvent: no AnimationControl in the scene");
    animation->isInMenu = true;
}

void SendMenuEvent::OnDisable() {
    // Leaving the menu may happen while the scene is taken down and the animation control is
    // already gone; there is nothing left to tell then.
    try {
        if (AnimationControl* animation = GetScene().Find<AnimationControl>())
            animation->isInMenu = false;
    } catch (const std::exception&) {
    }
}

}  // namespace rb
