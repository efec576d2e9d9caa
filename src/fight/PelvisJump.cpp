#include "fight/PelvisJump.hpp"

#include "fight/SpringHop.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

void PelvisJump::Jump() {
    // Rescheduled first, so the 2-second chain goes on whatever the hop meets.
    Invoke(&PelvisJump::Jump, spring_hop::kPeriod);
    if (isSpring && isCanJump) spring_hop::Push(*this);
}

void PelvisJump::VisitFields(FieldVisitor& v) {
    v.Field("isCanJump", isCanJump);
}

void PelvisJump::OnCreate() {
    singletone = this;
    Invoke(&PelvisJump::Jump, spring_hop::kFirstDelay);
}

void PelvisJump::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

}  // namespace rb
