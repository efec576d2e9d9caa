/*
 * Picks the scene's main camera and converts between pixels and world space, by rays one way and
 * projection the other. Both conversions read the pose through ViewPosition and ViewRotation, so a
 * pose from SetViewPose shifts them together.
 */
#include "platform/render/Camera.hpp"

#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/core/Screen.hpp"

namespace rb {

void Camera::VisitFields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClip", nearClip);
    v.Field("farClip", farClip);
    v.Field("isMain", isMain);
    v.Field("drawOrder", drawOrder);
    v.Field("clearColor", clearColor);
    v.Field("skyColor", skyColor);
    v.Field("drawOutlines", drawOutlines);
    v.Field("drawGroupOutlines", drawGroupOutlines);
}

void Camera::SetViewPose(Vec3 position, Quat rotation) {
    hasViewPose_ = true;
    viewPosition_ = position;
    viewRotation_ = rotation;
}

void Camera::ClearViewPose() {
    hasViewPose_ = false;
}

Vec3 Camera::ViewPosition() const {
    return hasViewPose_ ? viewPosition_ : GetTransform().Position();
}

Quat Camera::ViewRotation() const {
    return hasViewPose_ ? viewRotation_ : GetTransform().Rotation();
}

Camera* Camera::Main(Scene& scene) {
    Camera* best = nullptr;
    Camera* bestMarked = nullptr;
    for (Camera* c : scene.FindAll<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        // Tracks the best of all live cameras beside the best marked one: a marked camera of order
        // 0 still wins over an unmarked one of order 5.
        if (!best || c->drawOrder > best->drawOrder) best = c;
        if (c->isMain && (!bestMarked || c->drawOrder > bestMarked->drawOrder)) bestMarked = c;
    }
    return bestMarked ? bestMarked : best;
}

Vec2 Camera::ScreenSize() const {
    return GetScene().System<Screen>().Size();
}

float Camera::Aspect() const {
    Vec2 s = ScreenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::TanHalfFov() const {
    // Stopping short of 180 degrees keeps the tangent finite and positive.
    float fov = std::isfinite(fieldOfView) ? Clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
    return std::tan(fov * kDegToRad * 0.5f);
}

Camera::Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return ScreenPointToRay(screen, ScreenSize());
}

Camera::Ray Camera::ScreenPointToRay(Vec2 screen, Vec2 size) const {
    const Quat rot = ViewRotation();
    const rb::Ray ray = rb::ScreenPointRay(ViewPosition(), rot, fieldOfView, size, screen);
    // Start where the ray crosses the near plane (nearZ along the view direction).
    const float nearZ = std::isfinite(nearClip) && nearClip > 0 ? nearClip : 0.01f;
    // The share of the unit direction that points forward. For a ray 60 degrees off the axis it is
    // 0.5, so a near distance of 0.3 takes a step of 0.6.
    const float along = Vec3::Dot(ray.direction, rot * Vec3{0, 0, 1});
    return {ray.origin + ray.direction * (nearZ / along), ray.direction};
}

Vec3 Camera::ProjectToScreen(Vec3 world) const {
    return ProjectToScreen(world, ScreenSize());
}

Vec3 Camera::ProjectToScreen(Vec3 world, Vec2 size) const {
    float w = size.x > 0 ? size.x : 1, h = size.y > 0 ? size.y : 1;
    Vec3 local = ViewRotation().Inverse() * (world - ViewPosition());
    float t = TanHalfFov();
    // A point level with the eye has no screen place, and dividing by its depth would blow up.
    if (std::fabs(local.z) < 1e-12f) return {0, 0, local.z};
    // Behind the camera the negative depth mirrors x and y, so callers must check z before using
    // them.
    float nx = local.x / (local.z * t * (w / h));
    float ny = local.y / (local.z * t);
    // Maps -1..1 to pixels, with y flipped because rows count from the top: ny = 1 gives 0.
    return {(nx + 1) * 0.5f * w, (1 - ny) * 0.5f * h, local.z};
}

}  // namespace rb
