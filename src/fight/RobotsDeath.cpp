#include "fight/RobotsDeath.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "fight/AnimationControl.hpp"
#include "fight/PartDestroy.hpp"
#include "fight/PieceHull.hpp"
#include "fight/PlayerDamageEvent.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/Prefs.hpp"
#include "platform/ui/Image.hpp"
#include "rules/Levels.hpp"
#include "rules/StoreKeys.hpp"

namespace rb {
namespace {

constexpr float kEnemyHit = -0.025f;
constexpr float kPlayerHit = -0.01f;
// The draw of the part-loss lottery that breaks the next group.
constexpr int kBreakDraw = 3;
constexpr int kDrawCount = 7;
constexpr double kEndScreenDelay = 2.0;

// The scene's one component of a class: an active one first, else one on a hidden object.
template <class T>
T* FindSingle(const Scene& scene) {
    if (T* found = scene.Find<T>()) return found;
    std::vector<T*> all = scene.FindAllIncludingInactive<T>();
    return all.empty() ? nullptr : all.front();
}

// The scene's one component named typeName: an active one first, else one on a hidden object.
Component* FindSingleNamed(const Scene& scene, std::string_view typeName) {
    Component* hidden = nullptr;
    for (SceneObject* o : scene.AllObjects()) {
        if (o->PendingDestroy()) continue;
        Component* c = o->GetComponentByName(typeName);
        if (c && o->ActiveInHierarchy()) return c;
        if (c && !hidden) hidden = c;
    }
    return hidden;
}

// Clones an active piece into a loose physical copy where it stands and hides the piece.
void BreakPiece(Scene& scene, SceneObject& piece, std::vector<Ref<SceneObject>>& loose) {
    if (!piece.ActiveSelf()) return;
    SceneObject& clone = scene.Clone(piece, piece.Parent());
    loose.emplace_back(&clone);
    // The root has no scale of its own to inherit, so the clone keeps its size explicitly.
    const Vec3 scale = clone.GetTransform().LossyScale();
    clone.SetParent(nullptr, true);
    clone.GetTransform().SetLocalScale(scale);

    auto hull = std::make_unique<MeshCollider>();
    hull->SetPoints(PieceHullPoints(clone));
    clone.AddComponent(std::move(hull));
    if (Rigidbody* body = clone.GetComponent<Rigidbody>()) {
        // A piece that was a body already keeps that one body, now free and falling.
        body->SetKinematic(false);
        body->SetUseGravity(true);
    } else {
        clone.AddComponent<Rigidbody>();
    }
    piece.SetActive(false);
}

// Breaks every active child of group; a clone is moved out before the next index is read, so
// the count compared is always the group's own.
void BreakGroup(Scene& scene, SceneObject* group, std::vector<Ref<SceneObject>>& loose) {
    if (!group) return;
    const Transform& t = group->GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) BreakPiece(scene, t.Child(i), loose);
}

// The panel of a health bar: the parent of the bar's parent.
void HidePanelOf(const Ref<Image>& bar) {
    SceneObject* holder = bar->Owner().Parent();
    if (SceneObject* panel = holder ? holder->Parent() : nullptr) panel->SetActive(false);
}

Prefs& PrefsOf(const Scene& scene) {
    return scene.GetServices().RequirePrefs();
}

RandomSource& RandomOf(const Scene& scene) {
    RandomSource* random = scene.GetServices().random.get();
    if (!random) throw MissingReference("no random source");
    return *random;
}

// Both end screens begin alike: the screen is shown and the fight's loose pieces go.
void ShowEndScreen(RobotsDeath& referee) {
    if (Component* screen = referee._winElem.Get())
        screen->Owner().SetActive(true);
    else
        Log::Error("RobotsDeath: the scene has no WinElements to show the end screen");
    for (const Ref<SceneObject>& piece : referee.partDeactivate)
        if (SceneObject* p = piece.Get()) referee.GetScene().Destroy(*p);
    referee.partDeactivate.clear();
}

}  // namespace

void RobotsDeath::EnemyTakeDamage() {
    Animator& playerAnim = *animationControl->anim;
    if (playerAnim.GetBool("isDefense") || !isPlayerAlive || !isEnemyAlive) return;

    // The draw of the previous hit decides whether the next group breaks now.
    if (partNumber >= 0 && static_cast<std::size_t>(partNumber) < enemyParts.size()) {
        SceneObject* group = enemyParts[static_cast<std::size_t>(partNumber)].Get();
        if (group && static_cast<std::size_t>(partNumber) < group->GetTransform().ChildCount() &&
            isPartDestroy == kBreakDraw) {
            BreakGroup(GetScene(), group, partDeactivate);
            ++partNumber;
        }
    }
    isPartDestroy = RandomOf(GetScene()).Range(0, kDrawCount);

    enemyHealth->SetFillAmount(enemyHealth->FillAmount() + kEnemyHit);
    if (enemyHealth->FillAmount() != 0.0f) return;
    if (playerAnim.GetBool("isWin")) return;
    playerAnim.SetBool("isWin", true);
    for (const Ref<SceneObject>& group : enemyFinishParts)
        BreakGroup(GetScene(), group.Get(), partDeactivate);
    for (const Ref<SceneObject>& group : enemyParts)
        BreakGroup(GetScene(), group.Get(), partDeactivate);
    isEnemyAlive = false;
    isPlayerAlive = false;
    HidePanelOf(enemyHealth);
    Invoke(&RobotsDeath::ShowWinEndScreen, kEndScreenDelay);
}

void RobotsDeath::PlayerGetDamage() {
    if (animationControl->anim->GetBool("isDefense")) return;
    if (!isPlayerAlive || !isEnemyAlive) return;

    playerHealth->SetFillAmount(playerHealth->FillAmount() + kPlayerHit);
    if (playerHealth->FillAmount() != 0.0f) return;
    Animator& enemyAnim = *animationControl->animEnemy;
    if (!enemyAnim.GetBool("isWin")) enemyAnim.SetBool("isWin", true);
    for (const Ref<SceneObject>& group : playerFinishParts)
        BreakGroup(GetScene(), group.Get(), partDeactivate);
    HidePanelOf(playerHealth);
    isEnemyAlive = false;
    isPlayerAlive = false;
    Invoke(&RobotsDeath::ShowLoseEndScreen, kEndScreenDelay);
}

void RobotsDeath::EnemyCanTakeDamage() {
    isEnemyAlive = true;
    isPlayerAlive = true;
}

void RobotsDeath::ShowWinEndScreen() {
    ShowEndScreen(*this);
    // The victory's listeners read the number of the level just won; it advances after them.
    OnEnemyDie.Raise();
    Prefs& prefs = PrefsOf(GetScene());
    const bool counted = prefs.Has(StoreKeys::kLevelNumber);
    const std::int32_t level = AdvanceLevel(prefs);
    if (counted) Log::Info("LevelNumber: " + std::to_string(level));
    partNumber = 0;
    animationControl->anim->SetBool("isWin", false);
}

void RobotsDeath::ShowLoseEndScreen() {
    ShowEndScreen(*this);
    OnPlayerDie.Raise();
    partNumber = 0;
    animationControl->animEnemy->SetBool("isWin", false);
}

void RobotsDeath::VisitFields(FieldVisitor& v) {
    const FieldRule required{.required = true};
    const FieldRule groups{.noNullElements = true};
    v.Field("enemyHealth", enemyHealth, required);
    v.Field("playerHealth", playerHealth, required);
    v.Field("enemyParts", enemyParts, groups);
    v.Field("enemyFinishParts", enemyFinishParts, groups);
    v.Field("playerFinishParts", playerFinishParts, groups);
}

void RobotsDeath::OnCreate() {
    animationControl = FindSingle<AnimationControl>(GetScene());
}

void RobotsDeath::OnStart() {
    _winElem = FindSingleNamed(GetScene(), "WinElements");
    if (PartDestroy* sensor = FindSingle<PartDestroy>(GetScene()))
        sensor->OnEnemyTakeDamage.Subscribe(*this, [this] { EnemyTakeDamage(); });
    else
        Log::Error("RobotsDeath: the scene has no PartDestroy; the enemy cannot be hit");
    if (PlayerDamageEvent* sensor = FindSingle<PlayerDamageEvent>(GetScene()))
        sensor->OnPlayerTakeDamage.Subscribe(*this, [this] { PlayerGetDamage(); });
    else
        Log::Error("RobotsDeath: the scene has no PlayerDamageEvent; the player cannot be hit");
}

}  // namespace rb
