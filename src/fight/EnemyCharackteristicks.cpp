#include "fight/EnemyCharackteristicks.hpp"

#include <string>

#include "fight/AnimationControl.hpp"
#include "fight/EnemyJump.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"

namespace rb {
namespace {

// The enemy's speed factor on roller legs, and on any other legs.
constexpr float kRollerSpeed = 1.4f;
constexpr float kDefaultSpeed = 1.0f;

// A variant counts as shown when its own active flag is set.
bool Shown(const Ref<SceneObject>& variant) {
    const SceneObject* o = variant.Get();
    return o && o->ActiveSelf();
}

}  // namespace

void EnemyCharackteristicks::ChangeCharckteristiks() {
    // Punch style from the arm weapon: the enemy's own mapping, the last shown arm decides.
    const AnimationControl* control = AnimationControl::singletone;
    if (Animator* anim = control ? control->animEnemy.Get() : nullptr) {
        anim->SetBool("isStyleTwo", false);
        anim->SetBool("isStyleThree", false);
        anim->SetBool("isStyleOne", false);
        int shownArms = 0;
        for (const Ref<SceneObject>& arm : arms) {
            if (!Shown(arm)) continue;
            ++shownArms;
            anim->SetBool("isStyleTwo", arm->CompareTag("Jainsaw"));
            anim->SetBool("isStyleOne", arm->CompareTag("Sabel"));
            anim->SetBool("isStyleThree", arm->CompareTag("Hammer"));
        }
        if (shownArms == 0) anim->SetBool("isStyleOne", true);
    } else {
        Log::Error(
            "EnemyCharackteristicks: no enemy animator (AnimationControl.animEnemy); "
            "the enemy's punch style is left as it was");
    }

    // Speed and spring from the leg gear; the last shown leg decides.
    EnemyJump* jump = EnemyJump::singletone;
    bool missingJump = false;
    for (const Ref<SceneObject>& leg : legs) {
        if (!Shown(leg)) continue;
        speedOfTranslation = leg->CompareTag("Rolic") ? kRollerSpeed : kDefaultSpeed;
        if (!jump) {
            missingJump = true;
            continue;
        }
        if (leg->CompareTag("Spring")) {
            jump->isSpring = true;
            jump->isCanJump = true;
        } else {
            jump->isSpring = false;
        }
    }
    if (missingJump)
        Log::Error("EnemyCharackteristicks: no EnemyJump; the enemy's spring is not set");
}

void EnemyCharackteristicks::VisitFields(FieldVisitor& v) {
    v.Field("arms", arms, FieldRule{.noNullElements = true});
    v.Field("legs", legs, FieldRule{.noNullElements = true});
}

void EnemyCharackteristicks::OnCreate() {
    singletone = this;
}

void EnemyCharackteristicks::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

}  // namespace rb
