#include "fight/TowerTrigger.hpp"

#include <cstdint>
#include <string>

#include "fight/AnimationControl.hpp"
#include "fight/RobotPlacement.hpp"
#include "flow/WinElements.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"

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
    if (SceneObject* screen = victoryScreen.Get()) screen->SetActive(true);
    const SceneObject& entered = other.Owner();
    if (entered.CompareTag("Player")) {
        ShowResult(&WinElements::FailedText, "FailedText");
        Decided();
    } else if (entered.CompareTag("Enemy")) {
        AdvanceLevel();
        ShowResult(&WinElements::VictoryText, "VictoryText");
        Decided();
    }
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
    prefs->CountUp("LevelNumber");
}

void TowerTrigger::ShowResult(void (WinElements::*text)(), const char* name) {
    SceneObject* screen = victoryScreen.Get();
    WinElements* elements = screen ? screen->GetComponent<WinElements>() : nullptr;
    if (!elements) {
        Log::Error("TowerTrigger on '" + Owner().Path() +
                   "': the end screen carries no WinElements; the result has no text");
        return;
    }
    // A fault in the end screen must not leave the robots in the zone and the walls down.
    Scene::Guard(elements, name, [&] { (elements->*text)(); });
}

void TowerTrigger::Decided() {
    if (SceneObject* p = player.Get()) PlaceRobot(*p, startPosPlayer);
    if (SceneObject* e = enemy.Get()) PlaceRobot(*e, startPosEnemy);
    DeactiveWalking();
    if (SceneObject* w = walls.Get()) w->SetActive(true);
}

}  // namespace rb
