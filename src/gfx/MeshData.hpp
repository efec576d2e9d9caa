#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.hpp"

namespace rb {

/// One vertex of a generated mesh, in the mesh's local units.
struct MeshVertex {
    /// Position.
    Vec3 position;
    /// Unit surface normal of the face the vertex belongs to (split at hard edges).
    Vec3 normal;
    /// Unit normal averaged over every vertex at the same position: pushing the vertices out
    /// along it grows the mesh without cracks at hard edges (the outline hull).
    Vec3 smoothNormal;
};

/// A triangle mesh: every three indices make a triangle whose corners run so that
/// cross(b - a, c - a) points out of the surface.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace rb
