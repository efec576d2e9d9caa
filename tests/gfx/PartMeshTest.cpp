#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/MeshLibrary.hpp"
#include "gfx/PartMesh.hpp"
#include "platform/core/Log.hpp"

namespace rb {
namespace {

// Each part model fills the box it is given along its long axis and stays inside it; every
// triangle faces the way its normals say, so lighting and the outline hull see its outside.
TEST(PartMeshTest, EachModelFillsItsBoxWithOutwardTriangles) {
    const Vec3 size{0.2f, 0.6f, 0.16f};
    for (const char* name : {"chainsaw", "saber", "hammer", "turbine", "roller", "spring"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(PartMesh::Has(name));
        const MeshData m = PartMesh::Build(name, size);
        ASSERT_GT(m.TriangleCount(), 12u);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(v.normal.Length(), 1, 1e-3);
            EXPECT_NEAR(v.smoothNormal.Length(), 1, 1e-3);
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                  std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                  std::max(hi.z, v.position.z)};
        }
        for (float extent : {hi.x - size.x / 2, -lo.x - size.x / 2, hi.y - size.y / 2,
                             -lo.y - size.y / 2, hi.z - size.z / 2, -lo.z - size.z / 2})
            EXPECT_LE(extent, 1e-4f);
        const float longest = std::string(name) == "roller" ? size.x : size.y;
        EXPECT_GT(std::max(hi.x - lo.x, hi.y - lo.y), longest * 0.95f);
        int inward = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                             &c = m.vertices[m.indices[i + 2]];
            const Vec3 face = Vec3::Cross(b.position - a.position, c.position - a.position);
            if (face.Length() > 1e-9f && Vec3::Dot(face, a.normal + b.normal + c.normal) < 0)
                ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
    EXPECT_FALSE(PartMesh::Has("box"));
    EXPECT_FALSE(PartMesh::Has("Chainsaw")) << "names are exact";
}

// The shadow map's copy of a weapon keeps its pieces where the model has them (the same length
// along the part, inside the model's box) with far fewer corners; the other names get Build's.
TEST(PartMeshTest, AWeaponsCoarseCopyKeepsItsPlaceWithFewerCorners) {
    const Vec3 size{0.12f, 0.6f, 0.16f};
    auto bounds = [](const MeshData& m, Vec3& lo, Vec3& hi) {
        lo = {1e9f, 1e9f, 1e9f};
        hi = {-1e9f, -1e9f, -1e9f};
        for (const MeshVertex& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
                  std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
                  std::max(hi.z, v.position.z)};
        }
    };
    for (const char* name : {"chainsaw", "saber", "hammer"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(PartMesh::HasCoarse(name));
        const MeshData full = PartMesh::Build(name, size);
        const MeshData coarse = PartMesh::BuildCoarse(name, size);
        EXPECT_LT(coarse.vertices.size() * 2, full.vertices.size());
        Vec3 fullLo, fullHi, lo, hi;
        bounds(full, fullLo, fullHi);
        bounds(coarse, lo, hi);
        EXPECT_NEAR(lo.y, fullLo.y, 1e-4f);
        EXPECT_NEAR(hi.y, fullHi.y, 1e-4f);
        for (float inside : {lo.x - fullLo.x, fullHi.x - hi.x, lo.z - fullLo.z, fullHi.z - hi.z})
            EXPECT_GE(inside, -1e-4f);
        // Most of the model's width is still covered (the chainsaw loses only its teeth).
        EXPECT_GT(hi.z - lo.z, (fullHi.z - fullLo.z) * 0.7f);
    }
    EXPECT_FALSE(PartMesh::HasCoarse("turbine"));
    EXPECT_EQ(PartMesh::BuildCoarse("turbine", size).vertices.size(),
              PartMesh::Build("turbine", size).vertices.size());
}

TEST(PartMeshTest, TheLibraryBuildsPartModelsWithoutReportingThem) {
    LogCapture log;
    MeshLibrary library;
    const MeshLibrary::Entry saber = library.Acquire("saber", {0.1f, 0.8f, 0.1f});
    const MeshLibrary::Entry box = library.Acquire("box", {0.1f, 0.8f, 0.1f});
    EXPECT_NE(saber.id, box.id);
    EXPECT_GT(library.Get(saber.id).TriangleCount(), library.Get(box.id).TriangleCount());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace rb
