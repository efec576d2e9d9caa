#include "fight/CameraFollowPlayer.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void CameraFollowPlayer::VisitFields(FieldVisitor& /*v*/) {}
void CameraFollowPlayer::OnFrame() {}

}  // namespace rb
