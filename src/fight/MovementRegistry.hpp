#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the movement components (`PelvisDrag`, `PelvisJump`, `EnemyJump`, `GroundCheck`,
/// `EnemyGroundCheck`, `FrictionControl`, `CameraFollowPlayer`) and the enemy's equipment
/// (`EnemyCustomize`, `EnemyCharackteristicks`), with the operations a scene may bind to
/// controls or animation events: `FrictionControl.LeftMain`, `RightMain`, `SetDefaultFriction`
/// and `SetZeroFriction` (none takes an argument).
void RegisterMovementComponents(ComponentRegistry& registry);

}  // namespace rb
