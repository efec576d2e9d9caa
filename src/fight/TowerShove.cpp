/*
 * Runs the tower pushing match along the z axis. A button press only records the time and side of
 * a shove; the physics step then turns that record, or the clinch, into drive speeds for both
 * robots' PelvisDrag. A running shove takes precedence over the clinch.
 */
#include "fight/TowerShove.hpp"

#include <algorithm>
#include <cmath>

#include "fight/AnimationControl.hpp"
#include "fight/PelvisDrag.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {
namespace {

bool Pushing() {
    const AnimationControl* control = AnimationControl::singletone;
    const Animator* animator = control ? control->animEnemy.Get() : nullptr;
    return animator && animator->GetBool("isPush");
}

PelvisDrag* DriveOf(const Ref<Rigidbody>& pelvis) {
    const Rigidbody* body = pelvis.Get();
    return body ? body->Owner().GetComponent<PelvisDrag>() : nullptr;
}

}  // namespace

void TowerShove::VisitFields(FieldVisitor& v) {
    v.Field("player", player, FieldRule{.required = true});
    v.Field("enemy", enemy, FieldRule{.required = true});
    v.Field("shoveSpeed", shoveSpeed);
    v.Field("reach", reach);
    v.Field("clinch", clinch);
    v.Field("coolDown", coolDown);
    v.Field("pushBack", pushBack);
    v.Field("pushBackDelay", pushBackDelay);
}

void TowerShove::OnEnable() {
    clinchStart_ = -1;
}

// The first call starts the grace clock, so it must be called only in the clinch. With a
// pushBackDelay of 0 the full pushBack applies at once.
float TowerShove::LeanBack(double now) {
    if (clinchStart_ < 0) clinchStart_ = now;
    return now - clinchStart_ < pushBackDelay ? 0.0f : pushBack;
}

float TowerShove::Side() const {
    const Rigidbody* me = player.Get();
    const Rigidbody* them = enemy.Get();
    if (!me || !them) return 0;
    const float d = them->Position().z - me->Position().z;
    return d > 0 ? 1.0f : d < 0 ? -1.0f : 0.0f;
}

float TowerShove::Distance() const {
    const Rigidbody* me = player.Get();
    const Rigidbody* them = enemy.Get();
    if (!me || !them) return INFINITY;
    return std::fabs(them->Position().z - me->Position().z);
}

void TowerShove::Shove() {
    const double now = GetScene().GetClock().Time();
    const float side = Side();
    // Equality with reach still lands, while a missing body gives side 0 and is refused.
    if (now - lastShove_ < coolDown || side == 0 || !(Distance() <= reach)) return;
    lastShove_ = now;
    shoveSide_ = side;
    onShove.Raise();
}

void TowerShove::OnPhysicsStep() {
    PelvisDrag* mine = DriveOf(player);
    PelvisDrag* theirs = DriveOf(enemy);
    if (!mine || !theirs) return;
    if (!Pushing()) {
        // Leaving the push pose forgets the clinch, so the grace runs again at the next one.
        clinchStart_ = -1;
        return;
    }
    const double now = GetScene().GetClock().Time();
    // A shoved opponent reels the whole shove long, even once it is out of reach.
    if (now - lastShove_ < coolDown) {
        theirs->DriveAlongLine(shoveSide_ * shoveSpeed);
        return;
    }
    const float side = Side();
    if (side == 0 || !(Distance() < clinch)) return;
    const float lean = mine->LineDrive() * side;
    // Resistance never falls below the player's lean, so the pair cannot advance on the opponent.
    // With side 1 and pushBack 8, a lean of 3 gives (3 - 8) / 2 = -2.5, and a lean of 10 gives 0.
    const float resist = std::max(LeanBack(now), lean);
    const float pair = side * (lean - resist) / 2;
    mine->DriveAlongLine(pair);
    theirs->DriveAlongLine(pair);
}

}  // namespace rb
