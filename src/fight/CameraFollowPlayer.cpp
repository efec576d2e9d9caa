#include "fight/CameraFollowPlayer.hpp"

#include "platform/core/Scene.hpp"

namespace rb {
namespace {

// The camera stands this far towards −x and −z of the player, at a fixed height whatever the
// robot's own height (it does not follow a flying robot up).
constexpr float kBackX = 16.5f;
constexpr float kCameraHeight = 0.3f;
constexpr float kBackZ = 4.3f;

}  // namespace

void CameraFollowPlayer::VisitFields(FieldVisitor& v) {
    v.Field("player", player, FieldRule{.required = true});
}

void CameraFollowPlayer::OnFrame() {
    const SceneObject* target = player.Get();
    if (!target) return;
    const Vec3 p = target->GetTransform().Position();
    GetTransform().SetPosition({p.x - kBackX, kCameraHeight, p.z - kBackZ});
}

}  // namespace rb
