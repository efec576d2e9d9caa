/*
 * Turns a card press into a fit on the robot's arms or legs. RayManager holds the chosen tag and
 * the turn flag, so all cards share one alternation: an arm press swaps in the leg cards, and a
 * leg press runs PartsFlick's line check. Releasing the pointer returns the card to the position
 * recorded at creation.
 */
#include "assembly/ObjectTranslate.hpp"

#include "assembly/EnableLegs.hpp"
#include "assembly/PartsFlick.hpp"
#include "assembly/RayManager.hpp"
#include "flow/TutorLogic.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Button.hpp"

namespace rb {

void ObjectTranslate::VisitFields(FieldVisitor& v) {
    v.Field("number", number);
}

void ObjectTranslate::OnCreate() {
    startPos = GetTransform().LocalPosition();
}

void ObjectTranslate::OnStart() {
    _rayManager = GetScene().Find<RayManager>();
}

void ObjectTranslate::OnPointerDown(const PointerEvent& /*event*/) {
    // A locked card waits for its offer to be paid.
    if (const Button* button = GetComponent<Button>(); button && !button->IsInteractable()) return;
    RayManager* rays = _rayManager.Get();
    if (!rays) {
        Log::Error("ObjectTranslate: no RayManager in the scene; the card press is ignored");
        return;
    }
    Scene& scene = GetScene();
    // Must precede the fit, which picks the slot variant whose tag equals this value.
    rays->objectTag = Owner().Tag();
    Log::Info("click");

    // Presses alternate between the groups, whatever the card's kind.
    if (rays->isArm) {
        rays->EnableParts();
        if (EnableLegs::singletone)
            EnableLegs::singletone->DisableArms();
        else
            Log::Error("ObjectTranslate: no EnableLegs in the scene; the leg cards stay hidden");
        // The turn passes even when no slot had a variant with this tag.
        rays->isArm = false;
    } else {
        rays->EnableLegs();
        rays->isArm = true;
        // Checked only after the legs are fitted, since SwitchLines returns early while any
        // outlined slot still shows its placeholder.
        if (PartsFlick* flick = scene.Find<PartsFlick>())
            flick->SwitchLines();
        else
            Log::Error("ObjectTranslate: no active PartsFlick; the assembly cannot end");
    }

    if (number == 1)
        if (TutorLogic* tutor = scene.Find<TutorLogic>()) tutor->HandDeactive();
}

void ObjectTranslate::OnPointerUp(const PointerEvent& /*event*/) {
    GetTransform().SetLocalPosition(startPos);
}

}  // namespace rb
