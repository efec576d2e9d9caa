/*
 * Drives both robots' animators and the player's physics bodies. OnStart freezes the player and
 * records the poses that PlayerPlaceOnMainScreen puts back, so it has to run first. Outside menus,
 * OnFrame derives the enemy's walk from the player's flags and both fight flags from the distance
 * between the robots. Each punch method clears all the style flags before it sets its own, so
 * styles never add up.
 */
#include "fight/AnimationControl.hpp"

#include "fight/RobotPlacement.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {
namespace {

// The robots fight once they stand closer than this, in world units.
constexpr float kFightDistance = 2.0f;

// AnimationDisable clears exactly these names; a style left out of the list would stay set beside
// the next one chosen.
constexpr const char* kStyles[] = {"isStyleOne", "isStyleTwo", "isStyleThree", "isStyleFour"};

}  // namespace

void AnimationControl::AnimEnable() {
    anim->SetEnabled(true);
    for (const Ref<Rigidbody>& body : rbs)
        if (Rigidbody* b = body.Get()) b->SetKinematic(false);
}

void AnimationControl::AnimDisable() {
    anim->SetEnabled(false);
    for (const Ref<Rigidbody>& body : rbs)
        if (Rigidbody* b = body.Get()) b->SetKinematic(true);
}

void AnimationControl::PlayerPlaceOnMainScreen() {
    for (const Ref<Rigidbody>& body : rbs)
        if (Rigidbody* b = body.Get()) b->SetRotation(Quat::Identity());
    AnimDisable();
    PlaceRobot(*player, playerStartPos);
    PlaceRobot(*enemy, enemyStartPos);
    // Only the player's rotation is put back here, as OnStart records none for the enemy.
    player->GetTransform().SetRotation(playerStartRot);
}

void AnimationControl::FirstPunch() {
    AnimationDisable();
    anim->SetBool("isStyleOne", true);
}

void AnimationControl::SecondPunch() {
    AnimationDisable();
    anim->SetBool("isStyleTwo", true);
}

void AnimationControl::ThirdPunch() {
    AnimationDisable();
    anim->SetBool("isStyleThree", true);
}

void AnimationControl::FoursPunch() {
    AnimationDisable();
    anim->SetBool("isStyleFour", true);
}

void AnimationControl::AnimationDisable() {
    for (const char* style : kStyles) anim->SetBool(style, false);
}

// Outside menus, OnFrame sets the flag again on its next run if the robots still stand within
// kFightDistance.
void AnimationControl::FightDisable() {
    anim->SetBool("isFight", false);
}

void AnimationControl::VisitFields(FieldVisitor& v) {
    const FieldRule required{.required = true};
    v.Field("rbs", rbs, FieldRule{.noNullElements = true});
    v.Field("anim", anim, required);
    v.Field("animEnemy", animEnemy, required);
    v.Field("player", player, required);
    v.Field("enemy", enemy, required);
    v.Field("isInMenu", isInMenu);
}

void AnimationControl::OnCreate() {
    singletone = this;
}

void AnimationControl::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

void AnimationControl::OnStart() {
    AnimDisable();
    playerStartPos = player->GetTransform().Position();
    enemyStartPos = enemy->GetTransform().Position();
    playerStartRot = player->GetTransform().Rotation();
}

void AnimationControl::OnFrame() {
    if (isInMenu) return;
    // The enemy closes in only while the player stands still out of combat.
    const bool playerBusy =
        anim->GetBool("isWalk") || anim->GetBool("isWalkBack") || anim->GetBool("isFight");
    // "isFight" is written further down, so this reads the value from before this frame's distance
    // test. When a standing player comes into range, the enemy's walk flag is therefore cleared
    // one frame after the fight flag is set.
    animEnemy->SetBool("isWalk", !playerBusy);

    const float distance =
        Vec3::Distance(player->GetTransform().Position(), enemy->GetTransform().Position());
    // The limit itself is outside: 1.9 units starts the fight, exactly 2.0 does not.
    const bool close = distance < kFightDistance;
    anim->SetBool("isFight", close);
    animEnemy->SetBool("isFight", close);
}

}  // namespace rb
