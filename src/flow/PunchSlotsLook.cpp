#include "flow/PunchSlotsLook.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include "ads/PunchOfferPermission.hpp"
#include "ads/PunchStyles.hpp"
#include "ads/PunchesElementsEnable.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Text.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

constexpr const char* kOwnedNote = "Unlocked";
constexpr const char* kOfferedNote = "Watch ad to get";
constexpr const char* kLaterNote = "At next launch";

// Whether slot `number` (1..3) of the panel shows its unlocked look (child 0).
bool ShowsUnlocked(const SceneObject& panel, std::size_t number) {
    const Transform& t = panel.GetTransform();
    if (number >= t.ChildCount()) return false;
    const Transform& slot = t.Child(number).GetTransform();
    return slot.ChildCount() > 0 && slot.Child(0).ActiveSelf();
}

void SetNote(const Ref<Text>& note, const std::string& text) {
    if (Text* t = note.Get(); t && t->GetText() != text) t->SetText(text);
}

}  // namespace

void PunchSlotsLook::VisitFields(FieldVisitor& v) {
    v.Field("notes", notes, FieldRule{.minCount = kPunchStyleCount, .noNullElements = true});
    v.Field("offerName", offerName);
}

void PunchSlotsLook::OnEnable() {
    const Prefs& prefs = GetScene().GetServices().RequirePrefs();
    const std::int32_t level = prefs.ReadInt(StoreKeys::kLevelNumber);
    // The same permission the panel's offers read: while it holds, a reached style that is not
    // owned has its watch-ad button over the slot.
    const PunchOfferPermission* permission = GetScene().Find<PunchOfferPermission>();
    const bool offers = permission && permission->isCanShowGetPunchPanel;
    PunchesElementsEnable* panel = GetComponent<PunchesElementsEnable>();
    for (int i = 0; i < kPunchStyleCount; ++i) {
        const PunchStyle& style = kPunchStyles[i];
        const auto index = static_cast<std::size_t>(i);
        const Ref<Text> none;
        const Ref<Text>& note = index < notes.size() ? notes[index] : none;
        // The pop-up opens on the style's own level, owned or not.
        if (offers && level == style.level) SetNote(offerName, style.name);
        if (prefs.Has(style.name)) {
            if (panel) panel->EnablePunch(i + 1, style.name);
            SetNote(note, kOwnedNote);
        } else if (level < style.level) {
            // Levels count from 0 in the store and from 1 on the screen.
            SetNote(note, "From level " + std::to_string(style.level + 1));
        } else {
            SetNote(note, offers ? kOfferedNote : kLaterNote);
        }
    }
}

void PunchSlotsLook::OnFrame() {
    for (std::size_t i = 0; i < notes.size() && i < static_cast<std::size_t>(kPunchStyleCount); ++i)
        if (ShowsUnlocked(Owner(), i + 1)) SetNote(notes[i], kOwnedNote);
}

}  // namespace rb
