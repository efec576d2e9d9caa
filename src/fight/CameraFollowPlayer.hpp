#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Keeps its camera at a fixed offset beside the player robot.
class CameraFollowPlayer : public ComponentOf<CameraFollowPlayer> {
  public:
    static constexpr const char* kTypeName = "CameraFollowPlayer";

    /// The object the camera follows.
    Ref<SceneObject> player;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Places the camera beside `player`.
    void OnFrame() override;
};

}  // namespace rb
