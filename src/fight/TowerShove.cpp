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
    if (now - lastShove_ < coolDown || side == 0 || !(Distance() <= reach)) return;
    lastShove_ = now;
    shoveSide_ = side;
}

void TowerShove::OnPhysicsStep() {
    PelvisDrag* mine = DriveOf(player);
    PelvisDrag* theirs = DriveOf(enemy);
    if (!mine || !theirs || !Pushing()) return;
    // A shoved opponent reels the whole shove long, even once it is out of reach.
    if (GetScene().GetClock().Time() - lastShove_ < coolDown) {
        theirs->DriveAlongLine(shoveSide_ * shoveSpeed);
        return;
    }
    const float side = Side();
    if (side == 0 || !(Distance() < clinch)) return;
    const float lean = mine->LineDrive() * side;
    const float resist = std::max(pushBack, lean);
    const float pair = side * (lean - resist) / 2;
    mine->DriveAlongLine(pair);
    theirs->DriveAlongLine(pair);
}

}  // namespace rb
