/*
 * Checks the geometry of the built-in primitives and the cache that hands them out. One table of
 * sample shapes with their expected sizes and counts feeds both the bounds and winding test and
 * the closed-surface test. Vertices are duplicated where faces need different normals, so tests
 * that ask which corners coincide compare rounded positions instead of indices. The last test
 * covers unusable sizes, then the sharing of meshes and the reporting of unknown names in
 * MeshLibrary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "gfx/MeshLibrary.hpp"
#include "gfx/PrimitiveMesh.hpp"
#include "platform/core/Log.hpp"

namespace rb {
namespace {

struct Shape {
    const char* name;
    MeshData mesh;
    Vec3 size;
    std::size_t vertices, triangles;
};

std::vector<Shape> Shapes() {
    // The counts are worked out by hand, so a change of tessellation must update them. The
    // bevelled box has 6 faces and 12 edge strips of two triangles each plus 8 corner triangles:
    // 12 + 24 + 8 = 44. The sphere's 13 rows of 24 vertices leave 12 bands; the two at the poles
    // give 24 triangles each and the other ten 48 each, 528 in all.
    return {
        {"sharp box", PrimitiveMesh::Box({2, 1, 0.5f}, 0), {2, 1, 0.5f}, 24, 12},
        {"bevelled box", PrimitiveMesh::Box({2, 1, 0.5f}, 0.05f), {2, 1, 0.5f}, 96, 44},
        {"sphere", PrimitiveMesh::Sphere(1.5f), {1.5f, 1.5f, 1.5f}, 13 * 24, 2 * 24 * 11},
        {"capsule", PrimitiveMesh::Capsule(0.5f, 2), {0.5f, 2, 0.5f}, 14 * 24, 2 * 24 + 11 * 48},
        {"bevelled cylinder",
         PrimitiveMesh::Cylinder(1, 0.4f, 0.02f),
         {1, 0.4f, 1},
         10 * 24,
         2 * 24 + 3 * 48},
    };
}

using PositionKey = std::tuple<long, long, long>;
// Rounds to steps of 0.0001, so 0.05 becomes 500 and copies of a corner that differ only by float
// error get the same key.
PositionKey Key(Vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST(PrimitiveMeshTest, CountsBoundsAndOutwardUnitNormals) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        const MeshData& m = s.mesh;
        EXPECT_EQ(m.vertices.size(), s.vertices);
        EXPECT_EQ(m.TriangleCount(), s.triangles);
        // Starts inverted, beyond any coordinate here, so the first vertex sets both bounds.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(v.normal.Length(), 1, 1e-4);
            EXPECT_NEAR(v.smoothNormal.Length(), 1, 1e-4);
            // Every primitive is convex about its centre: normals point away from it.
            EXPECT_GT(Vec3::Dot(v.normal, v.position), 0);
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                  std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                  std::max(hi.z, v.position.z)};
        }
        EXPECT_NEAR(hi.x - lo.x, s.size.x, 1e-3);
        EXPECT_NEAR(hi.y - lo.y, s.size.y, 1e-3);
        EXPECT_NEAR(hi.z - lo.z, s.size.z, 1e-3);
        // Winding: each triangle's face normal agrees with its corners' normals.
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                             &c = m.vertices[m.indices[t + 2]];
            Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
            // A triangle without area has no facing, so the sign test below would mean nothing for
            // it.
            ASSERT_GT(face.Length(), 0) << "degenerate triangle " << t / 3;
            // Only the sign counts: on curved parts the corner normals lean away from the flat
            // face normal, but their sum must still point to the same side.
            EXPECT_GT(Vec3::Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
        }
    }
}

TEST(PrimitiveMeshTest, SurfacesAreClosedSoTheOutlineHullHasNoGaps) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        // Every edge (by position) is shared by exactly two triangles, in opposite directions.
        std::map<std::pair<PositionKey, PositionKey>, int> edges;
        const MeshData& m = s.mesh;
        for (std::size_t t = 0; t < m.indices.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                PositionKey a = Key(m.vertices[m.indices[t + k]].position);
                PositionKey b = Key(m.vertices[m.indices[t + (k + 1) % 3]].position);
                // Edges are counted per direction. Neighbours with the same winding walk their
                // shared edge opposite ways, so a flipped triangle shows up as a count of 2 one
                // way and none the other, and a hole as an edge with no reverse.
                ++edges[{a, b}];
            }
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1);
            auto reverse = edges.find({edge.second, edge.first});
            ASSERT_NE(reverse, edges.end());
            EXPECT_EQ(reverse->second, 1);
        }
    }
}

TEST(PrimitiveMeshTest, SmoothNormalsAgreeWhereHardEdgesMeet) {
    MeshData box = PrimitiveMesh::Box({1, 1, 1}, 0);
    for (const MeshVertex& v : box.vertices) {
        // Each corner of a cube is shared by three faces: the smooth normal is the diagonal.
        Vec3 diagonal = v.position.Normalized();
        EXPECT_NEAR(Vec3::Dot(v.smoothNormal, diagonal), 1, 1e-4);
    }
    MeshData cylinder = PrimitiveMesh::Cylinder(1, 1, 0);
    std::map<PositionKey, Vec3> first;
    for (const MeshVertex& v : cylinder.vertices) {
        // The first vertex at a position stores its smooth normal; later ones there, such as the
        // cap's copy of a rim vertex, must match it, or the outline hull would split along the
        // rim.
        auto [it, added] = first.try_emplace(Key(v.position), v.smoothNormal);
        if (!added) {
            EXPECT_NEAR(Vec3::Dot(it->second, v.smoothNormal), 1, 1e-5);
        }
    }
}

TEST(PrimitiveMeshTest, BadSizesAndUnknownNamesStillGiveAMesh) {
    // A NaN size must still give a sphere of diameter 1, hence the radius of 0.5 below.
    MeshData m = PrimitiveMesh::ForRenderer("sphere", {NAN, 1, 1});
    EXPECT_FALSE(m.vertices.empty());
    for (const MeshVertex& v : m.vertices) EXPECT_NEAR(v.position.Length(), 0.5f, 1e-4);
    MeshData tiny = PrimitiveMesh::ForRenderer("box", {-1, 0, 2});
    for (const MeshVertex& v : tiny.vertices) {
        EXPECT_TRUE(std::isfinite(v.normal.x + v.normal.y + v.normal.z));
        // A width of -1 has to end up at most 0.001 wide, half of it on either side of the centre,
        // and not as a box of width 1.
        EXPECT_LE(std::fabs(v.position.x), 0.0005f + 1e-6f);
    }

    // Declared ahead of the library calls so that it is already capturing when the unknown name is
    // reported.
    LogCapture log;
    MeshLibrary library;
    MeshLibrary::Entry a = library.Acquire("box", {1, 2, 3});
    MeshLibrary::Entry b = library.Acquire("box", {1.0001f, 2, 3});       // same millimetre
    MeshLibrary::Entry c = library.Acquire("robot_arm_mesh", {1, 2, 3});  // not a primitive: a box
    MeshLibrary::Entry d = library.Acquire("capsule", {1, 2, 3});
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.id, c.id);
    EXPECT_NE(a.id, d.id);
    library.Acquire("robot_arm_mesh", {1, 1, 1});
    // The three are the 1 x 2 x 3 box shared by a, b and c, the capsule, and the 1 x 1 x 1 box
    // just acquired under the unknown name.
    EXPECT_EQ(library.Count(), 3u);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);  // reported once
}

}  // namespace
}  // namespace rb
