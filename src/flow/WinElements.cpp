#include "flow/WinElements.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ads/RequestManager.hpp"
#include "ads/RewardManager.hpp"
#include "fight/RobotsDeath.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/Outline.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Text.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

constexpr const char* kRateUs = "RateUs";
// Meter items that can be unlocked; "TempObject" above the last index means all are.
constexpr std::int32_t kLastMeterItem = 7;

Prefs& PrefsOf(const Component& c) {
    return c.GetScene().GetServices().RequirePrefs();
}

// The list entry at a stored or computed index, or nothing when the index lies outside the list
// (a damaged store can hold any value) or the entry is gone.
SceneObject* At(const std::vector<Ref<SceneObject>>& list, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].Get();
}

void SetAllActive(const std::vector<Ref<SceneObject>>& list, bool active) {
    for (const Ref<SceneObject>& object : list)
        if (SceneObject* o = object.Get()) o->SetActive(active);
}

void SetOfferTag(const std::string& tag) {
    if (!RewardManager::singletone) {
        Log::Error("WinElements: no RewardManager in the scene; the offer '" + tag +
                   "' cannot be paid for");
        return;
    }
    RewardManager::singletone->objectTag = tag;
}

}  // namespace

void WinElements::VictoryText() {
    Prefs& prefs = PrefsOf(*this);
    if (!prefs.Has(kRateUs)) {
        if (RequestManager::singletone) {
            StartRoutine(RequestManager::singletone->RateUs());
            prefs.WriteInt(kRateUs, 1);
        } else {
            // Without the manager no request was made, so the first-victory request stays due.
            Log::Error("WinElements: no RequestManager in the scene; the review request waits");
        }
    }
    SwitchOutlinesOff();
    resultPanel->SetText("Victory");
    looseEmoji->SetActive(false);

    const std::int32_t level = prefs.ReadInt(StoreKeys::kLevelNumber);
    if (level < static_cast<std::int64_t>(winObjects.size())) {
        if (SceneObject* item = At(winObjects, level)) {
            _youUnlock->SetActive(true);
            item->SetActive(true);
            SetOfferTag(item->Tag());
            _get->SetActive(true);
        } else {
            // A negative level from a damaged store names no item; let the player go on.
            _next->SetActive(true);
        }
    } else if (prefs.ReadInt(StoreKeys::kTempObject) > kLastMeterItem) {
        winEmoji->SetActive(true);
        _youUnlock->SetActive(false);
        _next->SetActive(true);
    } else {
        ShowMeter(prefs);
    }

    for (const Ref<ParticleSystem>& confetti : conf)
        if (ParticleSystem* p = confetti.Get()) p->Play();
}

void WinElements::ShowMeter(Prefs& prefs) {
    if (!prefs.Has(StoreKeys::kTempObject)) prefs.WriteInt(StoreKeys::kTempObject, 0);
    SceneObject* item = At(imageObjects, prefs.ReadInt(StoreKeys::kTempObject));
    if (!item) {
        // A negative count from a damaged store, or a list shorter than the scene promises: no
        // meter runs, so the buttons it would set are set here.
        _youUnlock->SetActive(false);
        _get->SetActive(false);
        _next->SetActive(true);
        return;
    }
    // Its unlock meter runs inside this call and may count one more unlocked item.
    item->SetActive(true);
    const std::int64_t unlocked = prefs.ReadInt(StoreKeys::kTempObject);
    if (SceneObject* last = At(imageObjects, unlocked - 1)) SetOfferTag(last->Tag());
}

void WinElements::FailedText() {
    SwitchOutlinesOff();
    resultPanel->SetText("Failed");
    winEmoji->SetActive(false);
    looseEmoji->SetActive(true);
    _youUnlock->SetActive(false);
    for (const Ref<ParticleSystem>& confetti : conf)
        if (ParticleSystem* p = confetti.Get()) p->Stop();
    _next->SetActive(true);
}

void WinElements::SwitchOutlinesOff() {
    for (const Ref<SceneObject>& saber : sabers)
        if (SceneObject* o = saber.Get())
            if (Outline* outline = o->GetComponent<Outline>()) outline->SetEnabled(false);
}

void WinElements::VisitFields(FieldVisitor& v) {
    const FieldRule required{.required = true};
    const FieldRule items{.noNullElements = true};
    v.Field("resultPanel", resultPanel, required);
    v.Field("winObjects", winObjects, items);
    v.Field("imageObjects", imageObjects,
            FieldRule{.minCount = kLastMeterItem + 1, .noNullElements = true});
    v.Field("joystick", joystick, required);
    v.Field("winEmoji", winEmoji, required);
    v.Field("looseEmoji", looseEmoji, required);
    v.Field("sabers", sabers, items);
    v.Field("_youUnlock", _youUnlock, required);
    v.Field("_get", _get, required);
    v.Field("_next", _next, required);
    v.Field("conf", conf, items);
}

void WinElements::OnStart() {
    RobotsDeath* referee = GetScene().Find<RobotsDeath>();
    if (!referee) throw MissingReference("no RobotsDeath in the scene to report the results");
    referee->OnEnemyDie.Subscribe(*this, [this] { VictoryText(); });
    referee->OnPlayerDie.Subscribe(*this, [this] { FailedText(); });
}

void WinElements::OnEnable() {
    SetAllActive(winObjects, false);
    SetAllActive(imageObjects, false);
    _get->SetActive(false);
    _next->SetActive(false);
    _youUnlock->SetActive(false);
    joystick->SetActive(false);
}

}  // namespace rb
