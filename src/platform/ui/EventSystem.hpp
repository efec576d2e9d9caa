#pragma once

#include <functional>

#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

/// Turns the primary pointer of the scene's Input into pointer events on UI elements (get it
/// with `scene.System<EventSystem>()`; a Canvas creates it). Runs in the input phase, right
/// after Input.
///
/// Hit test: the topmost element under the pointer that catches it (see UiDrawItem: canvases by
/// sort order, then hierarchy order, later siblings on top; inactive objects, disabled
/// components and elements that are not raycast targets are skipped). The event goes to the
/// object hit, or, when that object carries only passive parts (components whose Passive()
/// is true: layout, images, texts, canvases, render data), to its nearest ancestor that carries
/// a behaviour; a caption or icon inside a button therefore presses the button. When no UI
/// element is hit, an optional world picker (a ray cast into the 3D scene) may name an object
/// instead.
///
/// Events, each delivered to every live component of the target (OnPointerDown ...):
///  - down: in the frame the pointer is pressed, to the object under it (the press target);
///  - drag: in each later frame the held pointer has moved, to the press target, wherever the
///    pointer is;
///  - up: in the frame it is released, to the press target, wherever the pointer is (so a
///    control always learns that its press ended);
///  - click: right after up, to the press target when the release is over it too.
///
/// Selection: a press on a live, interactable Button selects its object; it stays selected
/// until another such button is pressed (a press on nothing, on a locked button or on a plain
/// element keeps it), so code run by a click reads the button just pressed. The selection
/// survives the object's deactivation and reads null once it is destroyed.
class EventSystem : public SceneSystem {
  public:
    /// Finds a 3D object under a screen point (pixels), or nullptr.
    using WorldPicker = std::function<SceneObject*(Scene&, Vec2)>;

    int Order() const override { return -90; }
    void EarlyFrame(Scene& scene) override;

    /// The selected object, or nullptr (none yet, or destroyed).
    SceneObject* SelectedObject() const { return selected_.Get(); }
    void SetSelectedObject(SceneObject* object) { selected_ = object; }
    /// The object that received a pointer down in this frame's dispatch, or nullptr; it still
    /// names it when the pointer was released in the same frame.
    SceneObject* PressedThisFrame() const { return pressedThisFrame_.Get(); }

    /// The topmost UI element catching the pointer at screen (pixels), or nullptr.
    SceneObject* HitTest(Scene& scene, Vec2 screen) const;
    /// The object pointer events at screen go to (after the passive-part rule above, then the
    /// world picker), or nullptr.
    SceneObject* PointerTarget(Scene& scene, Vec2 screen) const;
    /// Sets the world picker used when the pointer hits no UI element (empty: none).
    void SetWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }

  private:
    Ref<SceneObject> selected_;
    Ref<SceneObject> press_;
    Ref<SceneObject> pressedThisFrame_;
    bool pressing_ = false;
    Vec2 pressPosition_{};
    Vec2 last_{};
    WorldPicker picker_;
};

}  // namespace rb
