#pragma once

#include "platform/core/Math.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

/// The size of the screen a scene is shown on, in pixels (get it with
/// `scene.System<Screen>()`). The input system sets it when a front end's size takes effect
/// (see Input::SetScreenSize); cameras and layouts read it, so drawing and projecting need no
/// input.
class Screen : public SceneSystem {
  public:
    /// 390 x 844 (a portrait phone) until the input system says otherwise.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }

  private:
    Vec2 size_{390, 844};
};

}  // namespace rb
