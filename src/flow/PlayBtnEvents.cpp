#include "flow/PlayBtnEvents.hpp"

#include <string>

#include "fight/AnimationControl.hpp"
#include "fight/EnemyCharackteristicks.hpp"
#include "fight/HealthPanels.hpp"
#include "fight/PelvisJump.hpp"
#include "fight/RobotsDeath.hpp"
#include "flow/StartLevel.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"

namespace rb {
namespace {

// Speed factor of the player robot on roller legs.
constexpr float kRollerSpeed = 1.5f;

// The T carried by the object a field points at; a scene without it is a set-up fault.
template <class T>
T& Carried(const Ref<SceneObject>& object, const char* field) {
    T* found = object->GetComponent<T>();
    if (!found)
        throw MissingReference(std::string("PlayBtnEvents: ") + field + " carries no " +
                               T::kTypeName);
    return *found;
}

}  // namespace

void PlayBtnEvents::GameStart() {
    Carried<StartLevel>(levelMngr, "levelMngr").StartLvl();

    joystickCanv->SetActive(true);
    camera2->SetActive(true);
    victoryScreen->SetActive(false);

    Carried<HealthPanels>(playerHealth, "playerHealth").HealtRestart();
    Carried<HealthPanels>(enemyHealth, "enemyHealth").HealtRestart();
    Carried<RobotsDeath>(robotDeath, "robotDeath").EnemyCanTakeDamage();

    // Every per-level option starts from its default; AnimPrefs only ever switches them on.
    isCanFly = false;
    pelvisJump->isSpring = false;
    speedOfTranslation = 1.0f;

    AnimPrefs();

    if (!EnemyCharackteristicks::singletone)
        throw MissingReference("PlayBtnEvents: no EnemyCharackteristicks in the scene");
    EnemyCharackteristicks::singletone->ChangeCharckteristiks();
}

void PlayBtnEvents::AnimPrefs() {
    Animator& anim = *animControl->anim;
    anim.SetBool("isDefense", false);
    anim.SetBool("isFight", false);

    // Each matching arm replaces the style set before it, so the last fitted one in list order
    // decides. An active arm of any other kind still counts as fitted.
    int fittedArms = 0;
    for (const Ref<SceneObject>& arm : arms) {
        const SceneObject* part = arm.Get();
        if (!part || !part->ActiveSelf()) continue;
        ++fittedArms;
        if (part->CompareTag("Jainsaw")) animControl->FirstPunch();
        if (part->CompareTag("Sabel")) animControl->SecondPunch();
        if (part->CompareTag("Hammer")) animControl->ThirdPunch();
    }
    if (fittedArms == 0) animControl->FirstPunch();

    for (const Ref<SceneObject>& leg : legs) {
        const SceneObject* part = leg.Get();
        if (!part || !part->ActiveSelf()) continue;
        if (part->CompareTag("Turbine")) isCanFly = true;
        if (part->CompareTag("Rolic")) speedOfTranslation = kRollerSpeed;
        if (part->CompareTag("Spring")) pelvisJump->isSpring = true;
    }
}

void PlayBtnEvents::VisitFields(FieldVisitor& v) {
    const FieldRule required{.required = true};
    const FieldRule parts{.noNullElements = true};
    v.Field("arms", arms, parts);
    v.Field("legs", legs, parts);
    v.Field("levelMngr", levelMngr, required);
    v.Field("joystickCanv", joystickCanv, required);
    v.Field("camera2", camera2, required);
    v.Field("victoryScreen", victoryScreen, required);
    v.Field("playerHealth", playerHealth, required);
    v.Field("enemyHealth", enemyHealth, required);
    v.Field("robotDeath", robotDeath, required);
}

void PlayBtnEvents::OnCreate() {
    singletone = this;
    PlayerDrive::current = this;
    animControl = GetScene().Find<AnimationControl>();
    pelvisJump = GetScene().Find<PelvisJump>();
}

void PlayBtnEvents::OnDestroy() {
    if (singletone == this) singletone = nullptr;
    if (PlayerDrive::current == this) PlayerDrive::current = nullptr;
}

}  // namespace rb
