#include "fight/PlaceEnemyOnStart.hpp"

#include <exception>

#include "fight/RobotPlacement.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

void PlaceEnemyOnStart::VisitFields(FieldVisitor& v) {
    v.Field("enemy", enemy, FieldRule{.required = true});
}

void PlaceEnemyOnStart::OnCreate() {
    if (SceneObject* e = enemy.Get()) startPosEnemy = e->GetTransform().Position();
}

void PlaceEnemyOnStart::OnEnable() {
    if (SceneObject* e = enemy.Get()) PlaceRobot(*e, startPosEnemy);
}

void PlaceEnemyOnStart::OnDisable() {
    // Hidden while the scene is being torn down, the enemy may already be gone; nothing to restore.
    try {
        if (SceneObject* e = enemy.Get()) PlaceRobot(*e, startPosEnemy);
    } catch (const std::exception&) {
    }
}

}  // namespace rb
