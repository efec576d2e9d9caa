/*
 * Refreshes the level caption at each enable from the saved zero-based level, so a stored 0 reads
 * "Level: 1".
 */
#include "assembly/ShowLevelNumber.hpp"

#include <cstdint>
#include <string>

#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Text.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {

void ShowLevelNumber::OnEnable() {
    const Prefs* prefs = GetScene().GetServices().prefs;
    // Checked before the caption lookup, so a missing store throws even on an object without a
    // Text.
    if (!prefs) throw MissingReference("ShowLevelNumber: no preferences store");
    Text* caption = GetComponent<Text>();
    if (!caption) return;
    // 64 bits so the largest stored level still reads one higher.
    const std::int64_t shown = std::int64_t{prefs->ReadInt(StoreKeys::kLevelNumber)} + 1;
    caption->SetText("Level: " + std::to_string(shown));
}

}  // namespace rb
