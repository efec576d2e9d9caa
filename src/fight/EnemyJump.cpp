#include "fight/EnemyJump.hpp"

#include "fight/SpringHop.hpp"
#include "platform/core/Scene.hpp"

namespace rb {

void EnemyJump::Jump() {
    // Rescheduled first, so the 2-second chain goes on whatever the hop meets.
    Invoke(&EnemyJump::Jump, spring_hop::kPeriod);
    if (isSpring && isCanJump) spring_hop::Push(*this);
}

void EnemyJump::VisitFields(FieldVisitor& v) {
    v.Field("isCanJump", isCanJump);
}

void EnemyJump::OnCreate() {
    singletone = this;
    Invoke(&EnemyJump::Jump, spring_hop::kFirstDelay);
}

void EnemyJump::OnDestroy() {
    if (singletone == this) singletone = nullptr;
}

}  // namespace rb
