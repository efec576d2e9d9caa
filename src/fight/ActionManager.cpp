/*
 * Each frame turns the pointer and the joystick into three flags on the player's animator. A held
 * pointer with a sideways stick walks; a released pointer ends the walk and puts the guard back
 * up.
 */
#include "fight/ActionManager.hpp"

#include "fight/AnimationControl.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Joystick.hpp"

namespace rb {

void ActionManager::VisitFields(FieldVisitor& v) {
    const FieldRule required{.required = true};
    v.Field("joystick", joystick, required);
    v.Field("anim", anim, required);
}

void ActionManager::OnFrame() {
    if (GetScene().System<Input>().PointerHeld()) {
        // A touch alone keeps the guard; only a sideways stick walks and drops it.
        if (joystick->Horizontal() == 0.0f) return;
        anim->SetBool("isWalk", true);
        anim->SetBool("isWalkBack", false);
        anim->SetBool("isDefense", false);
        return;
    }
    anim->SetBool("isWalk", false);
    anim->SetBool("isWalkBack", false);
    const AnimationControl* control = AnimationControl::singletone;
    // Without an AnimationControl the guard still goes up; in a menu the flag keeps its last
    // value.
    if (!control || !control->isInMenu) anim->SetBool("isDefense", true);
}

}  // namespace rb
