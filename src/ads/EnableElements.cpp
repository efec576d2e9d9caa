#include "ads/EnableElements.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ads/RewardManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

// How many leading entries of a list of `size` a stored count reaches. A damaged store may hold
// a negative count or one far past the list; neither reaches past the list's ends.
std::size_t Reach(std::int32_t stored, std::size_t size) {
    return stored > 0 ? std::min(static_cast<std::size_t>(stored), size) : 0;
}

// Makes a card pressable or locked. A card without a button cannot be locked; the scene is
// told so, and the watch-ad button still covers it.
void SetPressable(SceneObject& card, bool pressable) {
    if (Button* button = card.GetComponent<Button>()) {
        button->SetInteractable(pressable);
    } else {
        Log::Error("EnableElements: the part card '" + card.Path() + "' has no Button");
    }
}

// The first live card of the list carrying tag, or nullptr.
SceneObject* FirstWithTag(const std::vector<Ref<SceneObject>>& cards, const std::string& tag) {
    for (const Ref<SceneObject>& card : cards)
        if (card && card->CompareTag(tag)) return card.Get();
    return nullptr;
}

}  // namespace

void EnableElements::DisableBnt() {
    if (!RewardManager::singletone) return;
    const std::string& tag = RewardManager::singletone->objectTag;
    for (const Ref<SceneObject>& adBtn : adBtns) {
        if (!adBtn || !adBtn->CompareTag(tag)) continue;
        adBtn->SetActive(false);
        if (SceneObject* card = FirstWithTag(parts, tag)) SetPressable(*card, true);
        if (SceneObject* card = FirstWithTag(newParts, tag)) SetPressable(*card, true);
        return;
    }
}

void EnableElements::AdButtonAdd(SceneObject& card) {
    if (GetScene().GetServices().RequirePrefs().Has(card.Tag())) {
        SetPressable(card, true);
        return;
    }
    SceneObject& adBtn = GetScene().Clone(*watchAdBtn, card.Parent());
    adBtn.GetTransform().SetPosition(card.GetTransform().Position());
    adBtn.SetParent(&card, true);
    adBtn.SetTag(card.Tag());
    // The template may be kept hidden in the scene; the clone is meant to be seen.
    adBtn.SetActive(true);
    SetPressable(card, false);
    adBtns.push_back(&adBtn);
}

void EnableElements::VisitFields(FieldVisitor& v) {
    const FieldRule cards{.noNullElements = true};
    v.Field("parts", parts, cards);
    v.Field("legs", legs, cards);
    v.Field("body", body);
    v.Field("head", head);
    v.Field("watchAdBtn", watchAdBtn, FieldRule{.required = true});
}

void EnableElements::OnCreate() {
    newParts.insert(newParts.end(), legs.begin(), legs.end());
}

void EnableElements::OnEnable() {
    Prefs& prefs = GetScene().GetServices().RequirePrefs();
    // Card i of `parts` is available once i levels are won.
    const std::size_t levelCards = Reach(prefs.ReadInt(StoreKeys::kLevelNumber), parts.size());
    for (std::size_t i = 0; i < levelCards; ++i)
        if (parts[i]) AdButtonAdd(*parts[i]);
    // Card i of `newParts` once the unlock meter has filled more than i times.
    if (!prefs.Has("TempObject")) return;
    const std::size_t meterCards = Reach(prefs.ReadInt("TempObject"), newParts.size());
    for (std::size_t i = 0; i < meterCards; ++i)
        if (newParts[i]) AdButtonAdd(*newParts[i]);
}

void EnableElements::OnDisable() {
    for (const Ref<SceneObject>& adBtn : adBtns)
        if (adBtn) GetScene().Destroy(*adBtn);
    adBtns.clear();
}

}  // namespace rb
