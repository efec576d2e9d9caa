#include "assembly/LevelPanelShow.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

constexpr int kBlock = 5;
// The slot of the block's tower level; the scene gives it its own look.
constexpr int kTowerSlot = kBlock - 1;
constexpr Color kCurrent{1, 1, 1, 1};
constexpr Color kDimmed{0.8f, 0.8f, 0.8f, 0.8f};

// Level numbers (as the player counts them) whose slot shows the new-punch marker.
bool MarkedNumber(std::int64_t number) {
    return number == 3 || number == 6 || number == 9;
}

}  // namespace

void LevelPanelShow::VisitFields(FieldVisitor& v) {
    v.Field("levels", levels, FieldRule{.minCount = kBlock, .noNullElements = true});
    v.Field("completeLevel", completeLevel);
    v.Field("tempLevel", tempLevel);
}

void LevelPanelShow::OnEnable() {
    const Prefs* prefs = GetScene().GetServices().prefs;
    if (!prefs) throw MissingReference("LevelPanelShow: no preferences store");
    // 64 bits: the store may hold any 32-bit value, and the numbers below add to it.
    const std::int64_t level = prefs->ReadInt(StoreKeys::kLevelNumber);
    // Negative for a negative stored level; such slot indices are skipped below.
    const int current = static_cast<int>(level % kBlock);
    const auto number = [&](int slot) { return level + 1 - current + slot; };

    if (current != kTowerSlot)
        DrawSlot(current, level + 1, tempLevel, kCurrent, level == 2 || level == 5 || level == 8);
    for (int slot = current - 1; slot >= 0; --slot)
        DrawSlot(slot, number(slot), completeLevel, kDimmed, MarkedNumber(number(slot)));
    // Later slots up to the one before the tower slot, which keeps its scene look.
    for (int slot = current + 1; slot < kTowerSlot; ++slot)
        DrawSlot(slot, number(slot), completeLevel, kDimmed, MarkedNumber(number(slot)));
}

void LevelPanelShow::DrawSlot(int slot, std::int64_t number, const std::string& sprite, Color color,
                              bool marked) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= levels.size()) return;
    SceneObject* object = levels[static_cast<std::size_t>(slot)].Get();
    if (!object) return;
    if (Image* image = object->GetComponent<Image>()) {
        image->SetSprite(sprite);
        image->SetColor(color);
    }
    const Transform& t = object->GetTransform();
    if (t.ChildCount() > 0)
        if (Text* text = t.Child(0).GetComponent<Text>()) text->SetText(std::to_string(number));
    if (t.ChildCount() > 1) t.Child(1).SetActive(marked);
}

}  // namespace rb
