/*
 * Ties a button to the game's sound: enabling copies the stored choice into the audio system,
 * while a click flips the live audio state and then stores it. Both paths end in Show, so caption
 * and colour follow the same value.
 */
#include "flow/MuteButton.hpp"

#include "platform/audio/Audio.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {

void MuteButton::VisitFields(FieldVisitor& v) {
    v.Field("caption", caption);
    v.Field("face", face);
    v.Field("onColor", onColor);
    v.Field("offColor", offColor);
}

void MuteButton::OnCreate() {
    // Without a Button on the same object no click is heard, yet OnEnable still applies the stored
    // choice.
    if (Button* button = GetComponent<Button>())
        button->onClick.Subscribe(*this, [this] { Toggle(); });
}

void MuteButton::OnEnable() {
    const Prefs* prefs = GetScene().GetServices().prefs;
    // A missing store means sound on; any non-zero value mutes.
    const bool muted = prefs && prefs->ReadInt(StoreKeys::kMuted) != 0;
    GetScene().System<Audio>().SetMuted(muted);
    Show(muted);
}

void MuteButton::Toggle() {
    Audio& audio = GetScene().System<Audio>();
    const bool muted = !audio.IsMuted();
    audio.SetMuted(muted);
    GetScene().GetServices().RequirePrefs().WriteInt(StoreKeys::kMuted, muted ? 1 : 0);
    Show(muted);
}

void MuteButton::Show(bool muted) {
    if (Text* text = caption.Get()) text->SetText(muted ? "Sound off" : "Sound on");
    if (Image* image = face.Get()) image->SetColor(muted ? offColor : onColor);
}

}  // namespace rb
