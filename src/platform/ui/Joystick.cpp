/*
 * Turns pointer positions into axis values and a matching handle position. Down and drag go
 * through Follow, up and disabling through Release, and both move the handle by way of MoveHandle.
 * That needs the resting place captured in OnCreate; without it the axes still work but the handle
 * stays put.
 */
#include "platform/ui/Joystick.hpp"

#include <cmath>

#include "platform/core/SceneObject.hpp"
#include "platform/ui/RectLayout.hpp"

namespace rb {

void Joystick::VisitFields(FieldVisitor& v) {
    v.Field("radius", radius);
    v.Field("deadZone", deadZone);
    v.Field("handle", handle);
}

void Joystick::OnCreate() {
    if (SceneObject* h = handle.Get()) {
        if (RectLayout* l = h->GetComponent<RectLayout>()) {
            (void)l->ScreenRect();
            handleRest_ = l->offset;
        } else {
            Vec3 p = h->GetTransform().LocalPosition();
            handleRest_ = {p.x, p.y};
        }
        handleRestKnown_ = true;
    }
}

void Joystick::OnDisable() {
    Release();
}

void Joystick::OnPointerDown(const PointerEvent& e) {
    held_ = true;
    Follow(e.position);
}

void Joystick::OnPointerDrag(const PointerEvent& e) {
    // Disabling clears held_, so remaining drags of that press are ignored until a new one.
    if (held_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEvent&) {
    Release();
}

void Joystick::Follow(Vec2 screen) {
    RectLayout* area = GetComponent<RectLayout>();
    if (!area) return;
    UiRect rect = area->ScreenRect();
    Vec2 ppu = area->PixelsPerUnit();
    float r = std::isfinite(radius) && radius > 0 ? radius : 1.0f;
    Vec2 centre = rect.Center();
    // Screen y grows downwards; the stick's vertical axis grows upwards.
    Vec2 d{(screen.x - centre.x) / (r * ppu.x), -(screen.y - centre.y) / (r * ppu.y)};
    float len = d.Length();
    if (!std::isfinite(len)) d = {}, len = 0;
    // With radius 60 and 2 pixels per unit, 60 pixels right gives 0.5; 180 pixels gives 1.5,
    // shortened to 1 with its direction kept.
    if (len > 1) d = d * (1.0f / len), len = 1;
    // Moved before the dead zone applies, so the handle shows small deflections that the axes read
    // as 0.
    MoveHandle(d);
    float dz = std::isfinite(deadZone) ? Clamp(deadZone, 0.0f, 1.0f) : 0.0f;
    axes_ = len < dz ? Vec2{} : d;
}

void Joystick::Release() {
    held_ = false;
    axes_ = {};
    MoveHandle({});
}

void Joystick::MoveHandle(Vec2 deflection) {
    SceneObject* h = handle.Get();
    if (!h || !handleRestKnown_) return;
    float r = std::isfinite(radius) && radius > 0 ? radius : 1.0f;
    // The minus undoes the vertical flip made in Follow: full upward deflection at radius 60
    // lowers y by 60.
    Vec2 p{handleRest_.x + deflection.x * r, handleRest_.y - deflection.y * r};
    if (RectLayout* l = h->GetComponent<RectLayout>()) {
        l->offset = p;
    } else {
        Vec3 local = h->GetTransform().LocalPosition();
        h->GetTransform().SetLocalPosition({p.x, p.y, local.z});
    }
}

}  // namespace rb
