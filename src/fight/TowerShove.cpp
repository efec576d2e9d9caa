#include "fight/TowerShove.hpp"

#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace rb {
namespace {

// Adds dz to the velocity along z of the robot's bodies: the pelvis, the balance body above it
// and every body below it.
void Carry(Rigidbody& pelvis, float dz) {
    std::vector<Rigidbody*> bodies = pelvis.Owner().GetComponentsInChildren<Rigidbody>();
    if (SceneObject* parent = pelvis.Owner().Parent())
        if (Rigidbody* balance = parent->GetComponent<Rigidbody>()) bodies.push_back(balance);
    for (Rigidbody* r : bodies) {
        if (r->IsKinematic()) continue;
        Vec3 v = r->Velocity();
        v.z += dz;
        r->SetVelocity(v);
    }
}

}  // namespace

void TowerShove::VisitFields(FieldVisitor& v) {
    v.Field("player", player, FieldRule{.required = true});
    v.Field("enemy", enemy, FieldRule{.required = true});
    v.Field("shoveSpeed", shoveSpeed);
    v.Field("reach", reach);
    v.Field("coolDown", coolDown);
}

void TowerShove::Shove() {
    Rigidbody* me = player.Get();
    Rigidbody* them = enemy.Get();
    if (!me || !them) return;
    const double now = GetScene().GetClock().Time();
    if (now - lastShove_ < coolDown) return;
    const float d = them->Position().z - me->Position().z;
    if (std::fabs(d) > reach || d == 0) return;
    lastShove_ = now;
    const float away = d > 0 ? 1.0f : -1.0f;
    Carry(*them, away * shoveSpeed);
    Carry(*me, away * shoveSpeed * 0.5f);
}

}  // namespace rb
