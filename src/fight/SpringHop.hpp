#pragma once

namespace rb {

class Component;

/// The hop of a robot on spring legs, shared by `PelvisJump` and `EnemyJump`.
namespace spring_hop {

/// Seconds from a jump component's creation to its first hop attempt.
inline constexpr double kFirstDelay = 1.5;
/// Seconds between hop attempts.
inline constexpr double kPeriod = 2.0;
/// Newtons along the world's up axis, acting over one physics step (not an impulse), so one
/// hop changes the body's velocity by kForce × step length / mass.
inline constexpr float kForce = 2500.0f;

/// Pushes the Rigidbody on jumper's object up by one hop. Writes an error line and does nothing
/// else when the object has no Rigidbody.
void Push(Component& jumper);

}  // namespace spring_hop
}  // namespace rb
