#include "sound/MenuSounds.hpp"

#include "assembly/RobotPartInfo.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {

void MenuSounds::VisitFields(FieldVisitor& v) {
    v.Field("musicGain", musicGain);
}

void MenuSounds::OnCreate() {
    Audio& audio = GetScene().System<Audio>();
    if (const Prefs* prefs = GetScene().GetServices().prefs)
        audio.SetMuted(prefs->ReadInt(StoreKeys::kMuted) != 0);
    audio.SetLoop("music", musicGain);
}

void MenuSounds::OnStart() {
    for (RobotPartInfo* slot : GetScene().FindAllIncludingInactive<RobotPartInfo>())
        slots_.emplace_back(&slot->Owner());
    fitted_ = FittedSlots();
}

int MenuSounds::FittedSlots() const {
    // A slot is fitted once its placeholder mesh is hidden.
    int fitted = 0;
    for (const Ref<SceneObject>& ref : slots_)
        if (const SceneObject* slot = ref.Get(); slot && slot->ActiveInHierarchy())
            if (const MeshRenderer* placeholder = slot->GetComponent<MeshRenderer>())
                fitted += placeholder->Enabled() ? 0 : 1;
    return fitted;
}

void MenuSounds::OnFrame() {
    Scene& scene = GetScene();
    Audio& audio = scene.System<Audio>();

    // The press was on a live button when it was dispatched; its click may have hidden the
    // button since (a card press swaps the card line), so only the lock is read now.
    if (const EventSystem* events = scene.FindSystem<EventSystem>())
        if (const SceneObject* pressed = events->PressedThisFrame())
            if (const Button* button = pressed->GetComponent<Button>();
                button && button->IsInteractable())
                audio.Play("tap", 0.6f);

    // Fitting a limb group fits several slots in one press, which sounds once.
    const int fitted = FittedSlots();
    if (fitted > fitted_) audio.Play("card_fit", 0.8f);
    fitted_ = fitted;

    const auto* ads = dynamic_cast<const TestAdNetwork*>(scene.GetServices().ads.get());
    const bool showing = ads && ads->ShowingAd().has_value();
    if (showing != adShowing_) audio.Play(showing ? "ad_open" : "ad_close", 0.7f);
    adShowing_ = showing;
}

}  // namespace rb
