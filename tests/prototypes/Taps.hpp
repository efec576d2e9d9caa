#pragma once

#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "support/GameFixture.hpp"

namespace rb::test {

/// A press at screen (pixels) seen in one frame and its release in the next.
inline void Tap(GameFixture& fx, Vec2 screen) {
    Input& input = fx.GetScene().System<Input>();
    input.PointerDown(screen.x, screen.y);
    fx.Frame();
    input.PointerUp(screen.x, screen.y);
    fx.Frame();
}

/// Where a world point appears on the main camera's screen.
inline Vec2 ScreenOf(Scene& scene, Vec3 world) {
    Vec3 p = Camera::Main(scene)->ProjectToScreen(world);
    return {p.x, p.y};
}

}  // namespace rb::test
