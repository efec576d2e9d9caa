/*
 * Starts scale tweens through the scene's TweenSystem and controls them through a weak reference
 * to the entry.
 */
#include "platform/animation/Tween.hpp"

#include "platform/animation/TweenSystem.hpp"

namespace rb {

Tween Tween::ScaleTo(SceneObject& object, Vec3 target, double seconds, TweenLoop loop) {
    return Tween(object.GetScene().System<TweenSystem>().StartScale(object, target, seconds, loop));
}

void Tween::Kill() {
    // Only marks the entry; the next LateFrame skips and erases it.
    if (auto e = entry_.lock()) e->done = true;
}

bool Tween::IsPlaying() const {
    auto e = entry_.lock();
    return e && !e->done && e->object;
}

}  // namespace rb
