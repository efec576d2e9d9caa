#pragma once

#include <vector>

#include "platform/core/Math.hpp"

namespace rb {

class SceneObject;

/// Points for the convex collider of a piece that breaks off a robot, in the piece's own local
/// units (before its scale), so its hull follows what the player sees:
///  1. every enabled MeshRenderer on the piece and below it (box: its corners; sphere, capsule,
///     cylinder: points on their surface; a mesh asset: the box of its `size`);
///  2. with no renderer, its solid box, sphere, capsule and convex colliders;
///  3. with neither, a cube of 0.2 units about its origin, so the piece still lands on the floor.
/// Only objects active in hierarchy count.
std::vector<Vec3> PieceHullPoints(const SceneObject& piece);

}  // namespace rb
