#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Puts the enemy robot back at its start place whenever this object is shown or hidden.
class PlaceEnemyOnStart : public ComponentOf<PlaceEnemyOnStart> {
  public:
    static constexpr const char* kTypeName = "PlaceEnemyOnStart";

    /// The enemy robot.
    Ref<SceneObject> enemy;
    /// The enemy's world position when this component was created.
    Vec3 startPosEnemy;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Records `startPosEnemy`.
    void OnCreate() override;
    /// Moves the enemy to `startPosEnemy`.
    void OnEnable() override;
    /// Moves the enemy to `startPosEnemy`, ignoring any failure.
    void OnDisable() override;
};

}  // namespace rb
