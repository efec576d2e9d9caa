/*
 * Scales the drive of the joints below its owner when the opponent's "isWin" flag flips, working
 * from the strengths recorded at start, so repeated knock-outs do not compound.
 */
#include "fight/KnockOutSlump.hpp"

#include <algorithm>

#include "platform/animation/Animator.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/Joint.hpp"

namespace rb {

void KnockOutSlump::VisitFields(FieldVisitor& v) {
    v.Field("opponent", opponent, FieldRule{.required = true});
    v.Field("slumpShare", slumpShare);
}

void KnockOutSlump::OnStart() {
    drives_.clear();
    for (Joint* j : Owner().GetComponentsInChildren<Joint>(true))
        drives_.push_back({j, j->MotorStrength()});
}

void KnockOutSlump::OnPhysicsStep() {
    const Animator* winner = opponent.Get();
    const bool down = winner && winner->GetBool("isWin");
    // Joints are written only on a change; a missing opponent counts as not down.
    if (down == slumped_) return;
    slumped_ = down;
    const float share = std::clamp(slumpShare, 0.0f, 1.0f);
    for (const Drive& d : drives_)
        if (Joint* j = d.joint.Get()) j->SetMotorStrength(down ? d.strength * share : d.strength);
}

}  // namespace rb
