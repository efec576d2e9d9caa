#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// An on-screen stick. Its object is the stick's area (a UI element with a RectLayout); a press
/// on the area takes the stick, and while the pointer is held the stick follows it, measured
/// from the area's centre: the axes are the offset divided by `radius`, x to the right and y
/// upwards, clamped to the unit circle (a pointer beyond the radius gives full deflection in
/// its direction). Inside `deadZone` both axes read 0. The release, wherever it happens, or the
/// stick's object being hidden, puts the axes back to 0. The `handle` object, if set, is moved
/// to show the deflection (within the radius).
class Joystick : public ComponentOf<Joystick> {
  public:
    static constexpr const char* kTypeName = "Joystick";

    /// Reach of the stick from the area's centre, in the canvas's reference units.
    float radius = 60;
    /// Deflection (fraction of the radius, 0..1) below which both axes read 0.
    float deadZone = 0.1f;
    /// The knob shown at the deflection; optional. Best a child of the area anchored at its
    /// centre: its offset from where it was placed at creation follows the deflection.
    Ref<SceneObject> handle;

    /// Scene fields: "radius", "deadZone", "handle".
    void VisitFields(FieldVisitor& v) override;
    /// Notes the handle's resting place.
    void OnCreate() override;
    /// Hidden: back to 0.
    void OnDisable() override;
    /// The stick follows a press on its area (events from the EventSystem).
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    /// Horizontal axis, -1 (left) .. 1 (right).
    float Horizontal() const { return axes_.x; }
    /// Vertical axis, -1 (down) .. 1 (up).
    float Vertical() const { return axes_.y; }
    /// Both axes.
    Vec2 Direction() const { return axes_; }
    /// True while a press holds the stick.
    bool IsHeld() const { return held_; }

  private:
    void Follow(Vec2 screen);
    void Release();
    void MoveHandle(Vec2 deflection);
    Vec2 axes_{};
    bool held_ = false;
    bool handleRestKnown_ = false;
    Vec2 handleRest_{};
};

}  // namespace rb
