/*
 * Starts one yoyo scale tween towards 1.1, with no per-frame code.
 */
#include "prototypes/PushingText.hpp"

#include "platform/animation/Tween.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

void PushingText::OnStart() {
    Tween::ScaleTo(Owner(), {1.1f, 1.1f, 1.1f}, 0.2, TweenLoop::Yoyo);
}

}  // namespace rb
