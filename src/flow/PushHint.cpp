/*
 * Turns the stored flag into a deadline on the game clock. OnEnable sets it, OnFrame hides the
 * caption once it is reached, and a shove hides the caption at once and records the flag for later
 * levels.
 */
#include "flow/PushHint.hpp"

#include <limits>

#include "fight/TowerShove.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {

void PushHint::VisitFields(FieldVisitor& v) {
    v.Field("hint", hint, FieldRule{.required = true});
    v.Field("shove", shove);
    v.Field("reminderSeconds", reminderSeconds);
}

void PushHint::OnCreate() {
    if (!shove.Get()) shove = GetComponent<TowerShove>();
    if (TowerShove* s = shove.Get()) s->onShove.Subscribe(*this, [this] { Shoved(); });
}

void PushHint::OnEnable() {
    const Prefs* prefs = GetScene().GetServices().prefs;
    const bool knows = prefs && prefs->ReadInt(StoreKeys::kPushLearnt) != 0;
    // Enabled at time 10 with the default 3 seconds, the deadline is 13. Infinity is never
    // reached, and a missing store counts as not learnt.
    until_ = knows ? GetScene().GetClock().Time() + reminderSeconds
                   : std::numeric_limits<double>::infinity();
    if (SceneObject* h = hint.Get()) h->SetActive(true);
}

void PushHint::OnFrame() {
    SceneObject* h = hint.Get();
    if (h && h->ActiveSelf() && GetScene().GetClock().Time() >= until_) h->SetActive(false);
}

void PushHint::Shoved() {
    if (SceneObject* h = hint.Get()) h->SetActive(false);
    until_ = 0;
    Prefs* prefs = GetScene().GetServices().prefs;
    // Written only while unset, so later shoves leave the store alone.
    if (prefs && prefs->ReadInt(StoreKeys::kPushLearnt) == 0)
        prefs->WriteInt(StoreKeys::kPushLearnt, 1);
}

}  // namespace rb
