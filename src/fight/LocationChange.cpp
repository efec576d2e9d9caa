/*
 * Sets the scene up from the stored level number whenever this component is enabled, and starts
 * the tower's push when it is disabled. Enabling first puts sensors, animator flags, panels and
 * button in their state for an ordinary fight, then the branch for the level's kind overrides what
 * differs. Disabling reads the level again and touches the scene only for a tower level. The
 * animators are reached through animControl, so their flags stay untouched unless OnCreate has
 * found it.
 */
#include "fight/LocationChange.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fight/AnimationControl.hpp"
#include "fight/DisablePlayerHealthPanel.hpp"
#include "fight/PartDestroy.hpp"
#include "fight/PlayerDamageEvent.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "rules/Levels.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

// Positions in `locations`. The tower sits between the two ordinary places, so reordering the
// scene's list changes which place a level gets; kLocationCount is the highest index plus one.
constexpr std::size_t kFirstLocation = 0;
constexpr std::size_t kTowerLocation = 1;
constexpr std::size_t kSecondLocation = 2;
constexpr std::size_t kLocationCount = 3;
constexpr std::size_t kHealthPanelCount = 2;

}  // namespace

void LocationChange::VisitFields(FieldVisitor& v) {
    v.Field("pushBtn", pushBtn, FieldRule{.required = true});
    v.Field("partDestroy", partDestroy, FieldRule{.required = true});
    v.Field("playerDamageEvent", playerDamageEvent, FieldRule{.required = true});
    v.Field("locations", locations,
            FieldRule{.required = true, .minCount = kLocationCount, .noNullElements = true});
    v.Field("healthPanels", healthPanels,
            FieldRule{.required = true, .minCount = kHealthPanelCount, .noNullElements = true});
    v.Field("walls", walls, FieldRule{.required = true});
}

void LocationChange::OnCreate() {
    animControl = GetScene().Find<AnimationControl>();
}

void LocationChange::OnEnable() {
    const std::int64_t level = SavedLevel();
    const LevelKind kind = KindOfLevel(level);

    // These defaults must come before the tower branch, which switches the same flag and sensors
    // the other way; run after it, they would undo it.
    isTowerLevel = false;
    if (PartDestroy* sensor = partDestroy.Get()) sensor->SetEnabled(true);
    if (PlayerDamageEvent* sensor = playerDamageEvent.Get()) sensor->SetEnabled(true);

    if (AnimationControl* control = animControl.Get()) {
        SetBoolIfLive(control->anim, "isPush", false);
        SetBoolIfLive(control->anim, "isDefense", false);
        SetBoolIfLive(control->animEnemy, "isPush", false);
        SetBoolIfLive(control->animEnemy, "isWalk", false);
        SetBoolIfLive(control->animEnemy, "isFight", false);
    }

    SetListed(healthPanels, "healthPanels", 0, true);
    SetListed(healthPanels, "healthPanels", 1, true);
    SetActiveIfLive(pushBtn, false);

    if (kind == LevelKind::First) SetListed(locations, "locations", kFirstLocation, true);

    if (kind == LevelKind::Tower) {
        SetListed(locations, "locations", kFirstLocation, false);
        SetListed(locations, "locations", kSecondLocation, false);
        SetListed(locations, "locations", kTowerLocation, true);
        SetListed(healthPanels, "healthPanels", 0, false);
        SetListed(healthPanels, "healthPanels", 1, false);
        // The panel hider may sit on a screen that is hidden right now; it must still learn that
        // the coming fight shows no health.
        for (DisablePlayerHealthPanel* hider :
             GetScene().FindAllIncludingInactive<DisablePlayerHealthPanel>())
            hider->isTowerLevel = true;
        if (PartDestroy* sensor = partDestroy.Get()) sensor->SetEnabled(false);
        if (PlayerDamageEvent* sensor = playerDamageEvent.Get()) sensor->SetEnabled(false);
        isTowerLevel = true;
        SetActiveIfLive(walls, false);
    }

    if (kind == LevelKind::Second) {
        SetListed(locations, "locations", kTowerLocation, false);
        SetListed(locations, "locations", kFirstLocation, false);
        SetListed(locations, "locations", kSecondLocation, true);
    }
}

void LocationChange::OnDisable() {
    // Tearing the scene down hides the assembly screen too; that starts no fight.
    if (GetScene().IsTearingDown()) return;
    // The kind is worked out from the store again, not from isTowerLevel, so a level number saved
    // while the component was enabled decides here.
    if (!IsTowerLevel(SavedLevel())) return;
    if (AnimationControl* control = animControl.Get()) {
        SetBoolIfLive(control->anim, "isPush", true);
        SetBoolIfLive(control->animEnemy, "isPush", true);
    }
    SetActiveIfLive(pushBtn, true);
}

// A scene without a Prefs service yields level 0 as well, so KindOfLevel still gets a number.
std::int64_t LocationChange::SavedLevel() const {
    const Prefs* prefs = GetScene().GetServices().prefs;
    return prefs ? prefs->ReadInt(StoreKeys::kLevelNumber) : 0;
}

void LocationChange::SetListed(const std::vector<Ref<SceneObject>>& list, const char* listName,
                               std::size_t index, bool active) {
    // The index is tested before the entry is read. A dead reference and a short list both end as
    // null and share one error line, in which the list size tells them apart.
    SceneObject* object = index < list.size() ? list[index].Get() : nullptr;
    if (!object) {
        Log::Error("LocationChange on '" + Owner().Path() + "': " + listName + "[" +
                   std::to_string(index) + "] is missing (the list holds " +
                   std::to_string(list.size()) + " entries); it is skipped");
        return;
    }
    object->SetActive(active);
}

}  // namespace rb
