#include "sound/FightSounds.hpp"

#include <algorithm>
#include <cmath>

#include "fight/AnimationControl.hpp"
#include "fight/EnemyCharackteristicks.hpp"
#include "fight/RobotsDeath.hpp"
#include "flow/PlayBtnEvents.hpp"
#include "flow/WinElements.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/core/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "sound/SoundBank.hpp"

namespace rb {
namespace {

// The punch swing sounds as the striking arm passes this point of the punch clip.
constexpr double kSwingPoint = 0.25;

template <class T>
T* FindSingle(const Scene& scene) {
    if (T* found = scene.Find<T>()) return found;
    std::vector<T*> all = scene.FindAllIncludingInactive<T>();
    return all.empty() ? nullptr : all.front();
}

// The fitted weapon: the first arm object shown.
const SceneObject* Fitted(const std::vector<Ref<SceneObject>>& arms) {
    for (const Ref<SceneObject>& arm : arms)
        if (const SceneObject* a = arm.Get(); a && a->ActiveInHierarchy()) return a;
    return nullptr;
}

float FillOf(const Ref<Image>& bar) {
    const Image* image = bar.Get();
    return image ? image->FillAmount() : -1.0f;
}

}  // namespace

void FightSounds::VisitFields(FieldVisitor& v) {
    v.Field("hardHitSpeed", hardHitSpeed);
    v.Field("quietestHit", quietestHit);
    v.Field("loudestHit", loudestHit);
}

void FightSounds::OnStart() {
    Scene& scene = GetScene();
    referee_ = FindSingle<RobotsDeath>(scene);
    endScreen_ = FindSingle<WinElements>(scene);
    if (const AnimationControl* control = FindSingle<AnimationControl>(scene))
        playerAnim_ = control->anim;
    if (const PlayBtnEvents* start = FindSingle<PlayBtnEvents>(scene)) player_.arms = start->arms;
    if (const EnemyCharackteristicks* enemy = FindSingle<EnemyCharackteristicks>(scene))
        enemy_.arms = enemy->arms;
}

void FightSounds::Track(Weapons& w, double dt) {
    const SceneObject* weapon = Fitted(w.arms);
    if (!weapon || dt <= 0) {
        w.seen = false;
        w.speed = 0;
        return;
    }
    const Vec3 at = weapon->GetTransform().Position();
    w.speed = w.seen ? (at - w.last).Length() / static_cast<float>(dt) : 0.0f;
    w.last = at;
    w.seen = true;
}

float FightSounds::Pitch() {
    // A slight pitch spread keeps repeated hits from sounding like one sample; its own numbers,
    // never the game's random source.
    pitchSeed_ = pitchSeed_ * 1664525u + 1013904223u;
    return 0.94f + 0.12f * static_cast<float>(pitchSeed_ >> 8) / 16777216.0f;
}

void FightSounds::Hit(const Weapons& w) {
    const SceneObject* weapon = Fitted(w.arms);
    const float strength = std::clamp(w.speed / std::max(hardHitSpeed, 0.01f), 0.0f, 1.0f);
    const float gain = quietestHit + (loudestHit - quietestHit) * strength;
    GetScene().System<Audio>().Play(SoundBank::HitFor(weapon ? weapon->Tag() : ""), gain, Pitch());
}

void FightSounds::OnFrame() {
    Audio& audio = GetScene().System<Audio>();
    const double dt = GetScene().GetClock().DeltaTime();
    Track(player_, dt);
    Track(enemy_, dt);
    RobotsDeath* referee = referee_.Get();
    if (!referee) return;

    // A bar that drops took a counted hit (a guarded one leaves it as it is); a bar that
    // rises was refilled for a new fight.
    const float enemyFill = FillOf(referee->enemyHealth);
    const float playerFill = FillOf(referee->playerHealth);
    if (enemyFill >= 0 && enemyFill < enemyFill_) Hit(player_);
    if (playerFill >= 0 && playerFill < playerFill_) Hit(enemy_);
    enemyFill_ = enemyFill;
    playerFill_ = playerFill;

    const bool knockedOut = alive_ && !referee->isEnemyAlive;
    alive_ = referee->isEnemyAlive;
    const std::size_t loose = referee->partDeactivate.size();
    if (knockedOut)
        audio.Play("knockout");
    else if (loose > loose_)
        audio.Play("part_break", 0.85f, Pitch());
    loose_ = loose;

    if (const Animator* anim = playerAnim_.Get(); anim && anim->IsActiveAndEnabled()) {
        const double phase = anim->NormalizedTime();
        const bool punching = anim->CurrentState().substr(0, 5) == "fight";
        if (punching && referee->isPlayerAlive && swingPhase_ < kSwingPoint && phase >= kSwingPoint)
            audio.Play("swing", 0.5f, Pitch());
        swingPhase_ = punching ? phase : 1.0;
    }

    // The sting sounds once, in the first frame the end screen shows its result.
    std::string result;
    if (const WinElements* screen = endScreen_.Get(); screen && screen->Owner().ActiveInHierarchy())
        if (const Text* caption = screen->resultPanel.Get()) result = caption->GetText();
    if (result != result_) {
        if (result == "Victory") audio.Play("victory");
        if (result == "Failed") audio.Play("failure");
    }
    result_ = result;
}

}  // namespace rb
