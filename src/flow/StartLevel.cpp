/*
 * Runs a level from its start to its reported result. OnStart finds the analytics manager and
 * hooks the two reports to the RobotsDeath events. StartLvl then switches the canvases, places the
 * player and restarts the timer, which OnFrame advances until a report stops it. OnStart must come
 * first, because StartLvl sends through the reference found there.
 */
#include "flow/StartLevel.hpp"

#include <cstdint>

#include "analytics/AmplitudeManager.hpp"
#include "fight/AnimationControl.hpp"
#include "fight/RobotPlacement.hpp"
#include "fight/RobotsDeath.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/services/ParamMap.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

// The player stands this far from the enemy along the fighting line (+z).
constexpr float kDistanceToEnemy = 5.0f;

// Reads the store afresh for each event and throws when there is none.
std::int32_t CurrentLevel(const Scene& scene) {
    const Prefs* prefs = scene.GetServices().prefs;
    if (!prefs) throw MissingReference("StartLevel: no preferences store");
    return prefs->ReadInt(StoreKeys::kLevelNumber);
}

}  // namespace

void StartLevel::StartLvl() {
    if (OnLevelStart.Count() > 0) OnLevelStart.Raise();

    joystickCanv->SetActive(true);
    customizebleCanvas->SetActive(false);
    BackgroundCanv->SetActive(false);

    Vec3 place = enemy->GetTransform().Position();
    // An enemy at z = 2 puts the player at z = 7, with the enemy's x and y kept.
    place.z += kDistanceToEnemy;
    PlaceRobot(*player, place);

    isTime = true;
    timer = 0.0f;

    amplitude->SendLevelStart(ParamMap{{"level", CurrentLevel(GetScene())}});
}

void StartLevel::ReportVictory() {
    // The cast drops the fraction: 12.9 seconds are sent as 12.
    amplitude->SendWin(ParamMap{{"level", CurrentLevel(GetScene())},
                                {"time_spent", static_cast<std::int32_t>(timer)}});
    isTime = false;
}

void StartLevel::ReportFailure() {
    amplitude->SendFail(ParamMap{{"level", CurrentLevel(GetScene())},
                                 {"time_spent", static_cast<std::int32_t>(timer)}});
    isTime = false;
}

void StartLevel::VisitFields(FieldVisitor& v) {
    const FieldRule required{.required = true};
    v.Field("customizebleCanvas", customizebleCanvas, required);
    v.Field("joystickCanv", joystickCanv, required);
    v.Field("BackgroundCanv", BackgroundCanv, required);
    v.Field("player", player, required);
    v.Field("enemy", enemy, required);
}

void StartLevel::OnStart() {
    amplitude = GetScene().Find<AmplitudeManager>();
    // Without an AnimationControl the level can still be played through to a report, so this is
    // only logged; without RobotsDeath no result would arrive, so that throws.
    if (AnimationControl* control = GetScene().Find<AnimationControl>())
        OnLevelStart.Subscribe(*control, [control] { control->AnimEnable(); });
    else
        Log::Error("StartLevel: the scene has no AnimationControl; the ragdoll stays frozen");
    RobotsDeath* referee = GetScene().Find<RobotsDeath>();
    if (!referee) throw MissingReference("StartLevel: no RobotsDeath in the scene");
    referee->OnPlayerDie.Subscribe(*this, [this] { ReportFailure(); });
    referee->OnEnemyDie.Subscribe(*this, [this] { ReportVictory(); });
}

void StartLevel::OnFrame() {
    if (isTime) timer += static_cast<float>(GetScene().GetClock().DeltaTime());
}

}  // namespace rb
