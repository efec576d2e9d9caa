#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the side scenes' scripts: `RobberInCOL`, `RobberPizza`, `RopeCut`, `PlatformShow`,
/// `BombExploid`, `PushingText` and the empty `AddRb`, `RobberRun`, `TangetsRope`, `uNLOCK`.
/// None has an operation a scene binds to a control.
void RegisterPrototypesComponents(ComponentRegistry& registry);

}  // namespace rb
