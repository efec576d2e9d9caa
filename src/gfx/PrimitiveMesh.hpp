#pragma once

#include <string>

#include "gfx/MeshData.hpp"

namespace rb {

/// Builds the procedural primitives the MeshRenderer names, centred on the origin, y up.
class PrimitiveMesh {
  public:
    /// Segments around the round primitives.
    static constexpr int kRoundSegments = 24;
    /// Rings from pole to pole of the sphere, and per cap of the capsule.
    static constexpr int kSphereRings = 12;
    static constexpr int kCapsuleCapRings = 6;

    /// A box of the given edge lengths whose edges and corners are cut by a flat chamfer of
    /// `bevel` units (0: sharp). The bevel is capped at a third of the shortest half edge.
    static MeshData Box(Vec3 size, float bevel);
    /// A UV sphere of the given diameter (`segments` round, `rings` from pole to pole).
    static MeshData Sphere(float diameter, int segments = kRoundSegments, int rings = kSphereRings);
    /// A capsule standing along y: `height` is the total height, at least the diameter.
    static MeshData Capsule(float diameter, float height, int segments = kRoundSegments,
                            int capRings = kCapsuleCapRings);
    /// A cylinder standing along y with flat caps whose rims are chamfered by `bevel`.
    static MeshData Cylinder(float diameter, float height, float bevel,
                             int segments = kRoundSegments);

    /// The mesh a MeshRenderer shows for a primitive name and size (box, sphere, capsule,
    /// cylinder; anything else: a box). Sizes below 0.001 (and NaN) are raised to 0.001.
    static MeshData ForRenderer(const std::string& name, Vec3 size);

    /// Fills every vertex's smoothNormal from the normals of the vertices sharing its position.
    static void ComputeSmoothNormals(MeshData& mesh);
};

}  // namespace rb
