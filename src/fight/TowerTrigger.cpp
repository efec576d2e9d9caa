#include "fight/TowerTrigger.hpp"

#include <cstdint>
#include <string>

#include "fight/AnimationControl.hpp"
#include "fight/RobotPlacement.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "rules/Levels.hpp"

namespace rb {
void TowerTrigger::VisitFields(FieldVisitor& v) {
    v.Field("victoryScreen", victoryScreen, FieldRule{.required = true});
    v.Field("player", player, FieldRule{.required = true});
    v.Field("enemy", enemy, FieldRule{.required = true});
    v.Field("walls", walls, FieldRule{.required = true});
}

void TowerTrigger::OnCreate() {
    if (SceneObject* e = enemy.Get()) startPosEnemy = e->GetTransform().Position();
    startPosPlayer = Vec3{5.0f, -5.0f, -4.0f};
    animControl = GetScene().Find<AnimationControl>();
}

void TowerTrigger::OnTriggerEnter(Collider& other) {
    // Only a robot's own body decides the level. Anything else that drifts in (a limb, a piece
    // knocked off in an ordinary fight) must not raise the end screen: shown without a result it
    // offers no button, and the player could never leave it.
    const SceneObject& entered = other.Owner();
    const bool playerLost = entered.CompareTag("Player");
    if (!playerLost && !entered.CompareTag("Enemy")) return;
    if (SceneObject* screen = victoryScreen.Get()) screen->SetActive(true);
    if (playerLost) {
        ShowResult("FailedText");
    } else {
        AdvanceLevel();
        ShowResult("VictoryText");
    }
    Decided();
}

void TowerTrigger::DeactiveWalking() {
    AnimationControl* control = animControl.Get();
    if (!control) return;
    SetBoolIfLive(control->anim, "isPush", false);
    SetBoolIfLive(control->animEnemy, "isPush", false);
    SetBoolIfLive(control->anim, "isWalk", false);
    SetBoolIfLive(control->animEnemy, "isWalk", false);
    control->isInMenu = true;
}

void TowerTrigger::AdvanceLevel() {
    Prefs* prefs = GetScene().GetServices().prefs;
    if (!prefs) {
        Log::Error("TowerTrigger on '" + Owner().Path() +
                   "': no preferences store, the won level is not saved");
        return;
    }
    rb::AdvanceLevel(*prefs);
}

void TowerTrigger::ShowResult(const char* operation) {
    SceneObject* screen = victoryScreen.Get();
    Component* elements = screen ? screen->GetComponentByName("WinElements") : nullptr;
    if (!elements) {
        Log::Error("TowerTrigger on '" + Owner().Path() +
                   "': the end screen carries no WinElements; the result has no text");
        return;
    }
    // A fault in the end screen must not leave the robots in the zone and the walls down.
    const ComponentRegistry* registry = GetScene().Registry();
    Scene::Guard(elements, operation, [&] {
        if (!registry || !registry->Call(*elements, operation, OperationArg{}))
            Log::Error("TowerTrigger on '" + Owner().Path() + "': the scene's registry has no " +
                       "WinElements." + operation + "; the result has no text");
    });
}

void TowerTrigger::Decided() {
    if (SceneObject* p = player.Get()) PlaceRobot(*p, startPosPlayer);
    if (SceneObject* e = enemy.Get()) PlaceRobot(*e, startPosEnemy);
    DeactiveWalking();
    if (SceneObject* w = walls.Get()) w->SetActive(true);
}

}  // namespace rb
