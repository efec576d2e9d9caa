#include "ads/PunchesElementsEnable.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/PunchOfferPermission.hpp"
#include "ads/PunchStyles.hpp"
#include "ads/RewardManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

// Child i of object, or nullptr with an error line when the scene gave it fewer children.
SceneObject* ChildAt(const SceneObject& object, std::size_t i, const char* what) {
    const Transform& t = object.GetTransform();
    if (i < t.ChildCount()) return &t.Child(i);
    Log::Error("PunchesElementsEnable: '" + object.Path() + "' has no child " + std::to_string(i) +
               " (" + what + ")");
    return nullptr;
}

// The component T of object, or nullptr with an error line naming what the scene lacks.
template <class T>
T* PieceOf(const SceneObject& object, const char* what) {
    T* piece = object.GetComponent<T>();
    if (!piece) Log::Error("PunchesElementsEnable: '" + object.Path() + "' has no " + what);
    return piece;
}

}  // namespace

void PunchesElementsEnable::EnablePunch(int number, const std::string& phrase) {
    // Only the three style slots, children 1 to 3 of the panel; child 0 is no slot.
    if (number < 1 || number > kPunchStyleCount) return;
    SceneObject* slot = ChildAt(Owner(), static_cast<std::size_t>(number), "a punch-style slot");
    if (!slot) return;
    SceneObject* unlocked = ChildAt(*slot, 0, "the unlocked look");
    SceneObject* locked = ChildAt(*slot, 1, "the locked look");
    SceneObject* caption = ChildAt(*slot, 2, "the caption");
    if (unlocked) unlocked->SetActive(true);
    if (locked) locked->SetActive(false);
    if (caption)
        if (Text* text = PieceOf<Text>(*caption, "Text")) text->SetText(phrase);
    if (unlocked)
        if (Image* look = PieceOf<Image>(*unlocked, "Image"))
            if (Image* image = PieceOf<Image>(*slot, "Image")) image->SetColor(look->GetColor());
    if (Button* button = PieceOf<Button>(*slot, "Button")) button->SetInteractable(true);
}

void PunchesElementsEnable::DisableBtn() {
    if (!RewardManager::singletone) return;
    const std::string& tag = RewardManager::singletone->objectTag;
    for (const Ref<SceneObject>& btn : btns)
        if (btn && btn->CompareTag(tag)) btn->SetActive(false);
}

void PunchesElementsEnable::VisitFields(FieldVisitor& v) {
    v.Field("punchGetScreen", punchGetScreen, FieldRule{.required = true});
    v.Field("btns", btns, FieldRule{.minCount = kPunchStyleCount, .noNullElements = true});
}

void PunchesElementsEnable::OnEnable() {
    // The assembly screen's permission: without it (or without the assembly screen) no offer
    // shows.
    const PunchOfferPermission* permission = GetScene().Find<PunchOfferPermission>();
    if (!permission || !permission->isCanShowGetPunchPanel) return;
    const Prefs& prefs = GetScene().GetServices().RequirePrefs();
    for (int i = 0; i < kPunchStyleCount; ++i) {
        const PunchStyle& style = kPunchStyles[i];
        // Read afresh for each style: showing the offer panel runs its components first.
        const std::int32_t level = prefs.ReadInt(StoreKeys::kLevelNumber);
        if (level < style.level) continue;
        if (level == style.level) {
            punchGetScreen->SetActive(true);
            if (RewardManager::singletone) RewardManager::singletone->objectTag = style.name;
        }
        if (prefs.Has(style.name)) {
            EnablePunch(i + 1, style.name);
            continue;
        }
        // The locked style's button over its slot; a shorter list or a missing slot skips it.
        const auto index = static_cast<std::size_t>(i);
        if (index >= btns.size() || !btns[index]) continue;
        SceneObject& btn = *btns[index];
        btn.SetActive(true);
        btn.SetTag(style.name);
        if (SceneObject* slot = ChildAt(Owner(), index + 1, "a punch-style slot"))
            btn.GetTransform().SetPosition(slot->GetTransform().Position());
    }
}

void PunchesElementsEnable::OnDisable() {
    for (const Ref<SceneObject>& btn : btns)
        if (btn) btn->SetActive(false);
}

}  // namespace rb
