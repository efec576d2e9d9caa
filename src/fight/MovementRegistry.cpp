/*
 * Makes component types and bindable operations known to the given registry in one call: types go
 * in by template argument, operations as a name paired with a FrictionControl member function.
 */
#include "fight/MovementRegistry.hpp"

#include "fight/CameraFollowPlayer.hpp"
#include "fight/EnemyCharackteristicks.hpp"
#include "fight/EnemyCustomize.hpp"
#include "fight/EnemyGroundCheck.hpp"
#include "fight/EnemyJump.hpp"
#include "fight/FrictionControl.hpp"
#include "fight/GroundCheck.hpp"
#include "fight/PelvisDrag.hpp"
#include "fight/PelvisJump.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterMovementComponents(ComponentRegistry& registry) {
    registry.Add<PelvisDrag>();
    registry.Add<PelvisJump>();
    registry.Add<EnemyJump>();
    registry.Add<GroundCheck>();
    registry.Add<EnemyGroundCheck>();
    registry.Add<FrictionControl>();
    registry.Add<CameraFollowPlayer>();
    registry.Add<EnemyCustomize>();
    registry.Add<EnemyCharackteristicks>();

    // The name is a string separate from the member pointer, so renaming a method in C++ leaves
    // the registered operation name unchanged.
    registry.AddOperation("LeftMain", &FrictionControl::LeftMain);
    registry.AddOperation("RightMain", &FrictionControl::RightMain);
    registry.AddOperation("SetDefaultFriction", &FrictionControl::SetDefaultFriction);
    registry.AddOperation("SetZeroFriction", &FrictionControl::SetZeroFriction);
}

}  // namespace rb
