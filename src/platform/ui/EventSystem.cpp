/*
 * Translates each frame's pointer state into down, drag, up and click calls on scene objects.
 * EarlyFrame chooses a target at the press and keeps it in press_ until the release, so later
 * events reach that object even when the pointer has left it. HitTest and the world picker propose
 * an object, and Receiver climbs from it to one that can respond.
 */
#include "platform/ui/EventSystem.hpp"

#include "platform/input/Input.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiDrawList.hpp"

namespace rb {
namespace {

/// The object itself or its nearest ancestor with a live behaviour; nullptr if none.
SceneObject* Receiver(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->Parent())
        for (auto& c : o->Components())
            if (c->IsActiveAndEnabled() && !c->Passive()) return o;
    return nullptr;
}

void Send(Scene& scene, SceneObject& target, const char* hook,
          void (Component::*method)(const PointerEvent&), const PointerEvent& e) {
    scene.ForEachLive(target, hook, [&](Component& c) { (c.*method)(e); });
}

}  // namespace

SceneObject* EventSystem::HitTest(Scene& scene, Vec2 screen) const {
    Vec2 size = scene.System<Input>().ScreenSize();
    std::vector<UiDrawItem> items = UiDrawList::Build(scene, size);
    // The list is walked backwards so that the item drawn last, on top, is tested first.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->catchesPointer && it->rect.Contains(screen)) return it->object;
    return nullptr;
}

SceneObject* EventSystem::PointerTarget(Scene& scene, Vec2 screen) const {
    // A UI hit ends the search even when Receiver finds nobody to respond, so the picker is not
    // asked about objects behind the interface.
    if (SceneObject* hit = HitTest(scene, screen)) return Receiver(hit);
    if (picker_)
        if (SceneObject* picked = picker_(scene, screen)) return Receiver(picked);
    return nullptr;
}

void EventSystem::EarlyFrame(Scene& scene) {
    Input* input = scene.FindSystem<Input>();
    if (!input) return;
    const Vec2 pos = input->PointerPosition();
    pressedThisFrame_.Reset();
    if (input->PointerPressed()) {
        SceneObject* target = PointerTarget(scene, pos);
        press_ = target;
        pressedThisFrame_ = target;
        pressing_ = true;
        pressPosition_ = last_ = pos;
        if (target) {
            Button* button = target->GetComponent<Button>();
            // Selection changes before the event is sent, so press handlers already see the new
            // object.
            if (button && button->IsActiveAndEnabled() && button->IsInteractable())
                selected_ = target;
            Send(scene, *target, "OnPointerDown", &Component::OnPointerDown, {pos, {}, pos});
        }
    } else if (pressing_ && input->PointerHeld() && pos != last_) {
        // The delta covers movement since the last event: a press at (10, 10) followed by (14, 10)
        // and (15, 12) gives (4, 0), then (1, 2).
        PointerEvent e{pos, pos - last_, pressPosition_};
        last_ = pos;
        if (SceneObject* target = press_.Get())
            Send(scene, *target, "OnPointerDrag", &Component::OnPointerDrag, e);
    }
    // Not an else branch: a press and release within one frame must still produce both down and
    // up.
    if (input->PointerReleased() && pressing_) {
        pressing_ = false;
        PointerEvent e{pos, pos - last_, pressPosition_};
        SceneObject* target = press_.Get();
        press_.Reset();
        if (!target) return;
        // Looked up before the up event, so a handler that hides or moves elements cannot change
        // whether this counts as a click.
        SceneObject* over = PointerTarget(scene, pos);
        Send(scene, *target, "OnPointerUp", &Component::OnPointerUp, e);
        if (over == target) Send(scene, *target, "OnPointerClick", &Component::OnPointerClick, e);
    }
}

}  // namespace rb
