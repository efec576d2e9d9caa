#include "fight/PelvisDrag.hpp"

#include <string>

#include "fight/AnimationControl.hpp"
#include "fight/EnemyCharackteristicks.hpp"
#include "fight/PlayerDrive.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Scene.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Joystick.hpp"

namespace rb {
namespace {

// Walking and driving speed per unit of speed factor, in units per second along z.
constexpr float kDriveSpeed = 8.0f;
// Vertical speeds of a flying robot, in units per second.
constexpr float kRiseSpeed = 2.0f;
constexpr float kDiveSpeed = -6.0f;
// Stick deflection past which a flying robot rises or dives. Compared in double precision, so
// a stick at exactly 0.7f (just below 0.7) does not count.
constexpr double kFlyThreshold = 0.7;

float& Along(Vec3& v, int axis) {
    return axis == 1 ? v.y : v.z;
}

}  // namespace

void PelvisDrag::VisitFields(FieldVisitor& v) {
    v.Field("joystick", joystick);
    v.Field("pelvis", pelvis, FieldRule{.required = true});
    v.Field("enemyPelvis", enemyPelvis, FieldRule{.required = true});
    v.Field("animPelvis", animPelvis, FieldRule{.required = true});
}

void PelvisDrag::OnPhysicsStep() {
    Rigidbody* body = pelvis.Get();
    SceneObject* opponent = enemyPelvis.Get();
    SceneObject* bone = animPelvis.Get();
    if (!body || !opponent || !bone) {
        ReportMissing("no pelvis, enemyPelvis or animPelvis; the robot is not driven");
        return;
    }
    const float d = opponent->GetTransform().Position().z - body->Position().z;
    lineDrive_ = 0.0f;
    // From a knock-out to the end screen the fight is over: the winner shows its victory pose
    // and neither robot walks on, so the loser falls where it stands instead of being held up
    // (against the winner, or between the winner and a wall).
    if (FightDecided()) return;
    if (Owner().CompareTag("Enemy"))
        EnemyStep(*body, *bone, d);
    else
        PlayerStep(*body, *bone, d);
}

bool PelvisDrag::FightDecided() {
    const AnimationControl* control = AnimationControl::singletone;
    if (!control) return false;
    const Animator* player = control->anim.Get();
    const Animator* enemy = control->animEnemy.Get();
    return (player && player->GetBool("isWin")) || (enemy && enemy->GetBool("isWin"));
}

void PelvisDrag::PlayerStep(Rigidbody& body, SceneObject& bone, float d) {
    const Input* input = GetScene().FindSystem<Input>();
    const bool held = input && input->PointerHeld();

    // Face the opponent; the pelvis keeps its forward tilt only while the pointer is held.
    Transform& t = bone.GetTransform();
    const float tilt = held ? t.EulerAngles().x : 0.0f;
    if (d > 0) t.SetEulerAngles({tilt, 0, 0});
    if (d < 0) t.SetEulerAngles({tilt, 180, 0});
    if (!held) return;

    const PlayerDrive* settings = PlayerDrive::current;
    if (!settings)
        ReportMissing("no PlayBtnEvents; the player drives at speed factor 1 and cannot fly");
    const float speed = settings ? settings->speedOfTranslation : 1.0f;
    const bool canFly = settings && settings->isCanFly;

    const Joystick* stick = joystick.Get();
    const float h = stick ? stick->Horizontal() : 0.0f;
    if (h > 0) lineDrive_ = -kDriveSpeed * speed;
    if (h < 0) lineDrive_ = kDriveSpeed * speed;
    if (h > 0 || h < 0) SetVelocityComponent(body, 2, lineDrive_);

    if (!canFly) return;
    const double vertical = stick ? static_cast<double>(stick->Vertical()) : 0.0;
    if (vertical < -kFlyThreshold) SetVelocityComponent(body, 1, kDiveSpeed);
    if (vertical > kFlyThreshold) SetVelocityComponent(body, 1, kRiseSpeed);
}

void PelvisDrag::EnemyStep(Rigidbody& body, SceneObject& bone, float d) {
    if (d == 0) return;
    bone.GetTransform().SetEulerAngles({0, d < 0 ? 0.0f : 180.0f, 0});

    const AnimationControl* control = AnimationControl::singletone;
    const Animator* animator = control ? control->animEnemy.Get() : nullptr;
    if (!animator) {
        ReportMissing("no enemy animator (AnimationControl.animEnemy); the enemy does not walk");
        return;
    }
    if (!animator->GetBool("isWalk")) return;

    const EnemyCharackteristicks* enemy = EnemyCharackteristicks::singletone;
    if (!enemy) ReportMissing("no EnemyCharackteristicks; the enemy walks at speed factor 1");
    const float speed = enemy ? enemy->speedOfTranslation : 1.0f;
    lineDrive_ = (d < 0 ? -kDriveSpeed : kDriveSpeed) * speed;
    SetVelocityComponent(body, 2, lineDrive_);
}

void PelvisDrag::DriveAlongLine(float vz) {
    if (Rigidbody* body = pelvis.Get()) SetVelocityComponent(*body, 2, vz);
}

void PelvisDrag::SetVelocityComponent(Rigidbody& body, int axis, float value) {
    if (!gathered_) {
        gathered_ = true;
        SceneObject& object = body.Owner();
        if (SceneObject* parent = object.Parent())
            if (Rigidbody* balance = parent->GetComponent<Rigidbody>()) carried_.push_back(balance);
        for (Rigidbody* limb : object.GetComponentsInChildren<Rigidbody>(true))
            if (limb != &body) carried_.push_back(limb);
    }
    Vec3 v = body.Velocity();
    const float change = value - Along(v, axis);
    Along(v, axis) = value;
    body.SetVelocity(v);
    for (const Ref<Rigidbody>& other : carried_) {
        Rigidbody* r = other.Get();
        if (!r || r->IsKinematic() || !r->Owner().ActiveInHierarchy()) continue;
        Vec3 w = r->Velocity();
        Along(w, axis) += change;
        r->SetVelocity(w);
    }
}

void PelvisDrag::ReportMissing(const char* problem) {
    if (reportedMissing_) return;
    reportedMissing_ = true;
    Log::Error("PelvisDrag on " + Owner().Path() + ": " + problem);
}

}  // namespace rb
