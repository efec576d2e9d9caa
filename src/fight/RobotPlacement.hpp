#pragma once

#include <vector>

#include "platform/core/Math.hpp"

namespace rb {

class Rigidbody;
class SceneObject;

/// Every body on `root` and below it, parents before their children.
std::vector<Rigidbody*> BodiesUnder(SceneObject& root);

/// Moves a robot as one piece so that `part` (one of its bodies, as a rule the pelvis) comes to
/// stand at `place`, and puts the robot at rest. A ragdoll hangs from the topmost body above
/// `part` (the pelvis from its balance body): that body and every body below it keep their
/// offsets to `part`, so no joint is torn open and nothing springs back after the move. An
/// object that is no body of a ragdoll is simply moved.
void PlaceRobot(SceneObject& part, Vec3 place);

}  // namespace rb
