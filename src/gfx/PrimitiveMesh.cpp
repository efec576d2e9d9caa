/*
 * Generates boxes and round solids as indexed triangle meshes. The box is put together from flat
 * polygons that own their vertices, while the sphere, capsule and cylinder each describe a
 * bottom-to-top profile that Lathe turns about the y axis. Both ways end in AddTriangle, which
 * settles the winding, and then in ComputeSmoothNormals, which has to run last because it reads
 * the finished vertices. Sizes pass through Positive first, so no solid collapses to zero
 * thickness.
 */
#include "gfx/PrimitiveMesh.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace rb {
namespace {

constexpr float kPi = 3.14159265358979323846f;

/// Adds a triangle wound so that its face points along `outward`; degenerate ones are dropped.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    Vec3 n = Vec3::Cross(pb - pa, pc - pa);
    // The cross product is twice the triangle's area, so this drops triangles with two corners in
    // one place, as at a sphere's poles.
    if (n.Length() < 1e-10f) return;
    // Swapping two corners turns the face round, so callers may list corners in either direction
    // as long as `outward` is right.
    if (Vec3::Dot(n, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

std::uint32_t AddVertex(MeshData& m, Vec3 p, Vec3 n) {
    m.vertices.push_back({p, n.Normalized(), {}});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

/// A flat polygon of 3 or 4 corners with one normal.
void AddFlat(MeshData& m, std::initializer_list<Vec3> corners, Vec3 normal) {
    // The polygon gets vertices of its own, so its normal is not shared with neighbouring faces
    // and the edge stays hard. Four corners become the triangles 0,1,2 and 0,2,3.
    std::vector<std::uint32_t> ids;
    for (Vec3 p : corners) ids.push_back(AddVertex(m, p, normal));
    for (std::size_t i = 1; i + 1 < ids.size(); ++i)
        AddTriangle(m, ids[0], ids[i], ids[i + 1], normal);
}

float AxisOf(Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The three axes must be 0, 1 and 2 in some order; a repeated one would leave a component unset.
Vec3 FromAxes(int a0, float v0, int a1, float v1, int a2, float v2) {
    float c[3];
    c[a0] = v0;
    c[a1] = v1;
    c[a2] = v2;
    return {c[0], c[1], c[2]};
}

/// One point of a lathe profile: distance from the y axis, height, and the normal in the
/// (radial, y) plane.
struct ProfilePoint {
    float radius, y, normalRadial, normalY;
};

/// Revolves the profile (bottom to top) about the y axis. Consecutive points at the same place
/// split the normal there (a hard edge) and make no band.
MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    // Ring i takes the vertices i * s to i * s + s - 1, the numbering that `id` below relies on,
    // so the mesh must start empty.
    MeshData m;
    const int s = segments;
    for (const ProfilePoint& p : profile)
        for (int j = 0; j < s; ++j) {
            float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(s);
            float c = std::cos(a), sn = std::sin(a);
            AddVertex(m, {p.radius * c, p.y, p.radius * sn},
                      {p.normalRadial * c, p.normalY, p.normalRadial * sn});
        }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint &p0 = profile[i], &p1 = profile[i + 1];
        if (std::fabs(p0.radius - p1.radius) < 1e-7f && std::fabs(p0.y - p1.y) < 1e-7f) continue;
        for (int j = 0; j < s; ++j) {
            auto id = [&](std::size_t ring, int k) {
                // The modulo joins the last column to the first: with 24 segments, column 24 is
                // column 0 again.
                return static_cast<std::uint32_t>(ring * s + (k % s));
            };
            std::uint32_t a = id(i, j), b = id(i, j + 1), c = id(i + 1, j + 1), d = id(i + 1, j);
            // The sum of the four corner normals points out of the band, and AddTriangle needs
            // just its side, not its length.
            Vec3 out = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal +
                       m.vertices[d].normal;
            AddTriangle(m, a, b, c, out);
            AddTriangle(m, a, c, d, out);
        }
    }
    return m;
}

// A finite value is raised to at least 0.001; an infinite or NaN one becomes 1.
float Positive(float v) {
    return std::isfinite(v) ? std::max(v, 0.001f) : 1.0f;
}

}  // namespace

MeshData PrimitiveMesh::Box(Vec3 size, float bevel) {
    Vec3 h{Positive(size.x) * 0.5f, Positive(size.y) * 0.5f, Positive(size.z) * 0.5f};
    // For a unit cube the half edge is 0.5, so the bevel stops at about 0.167 and the flat faces
    // keep at least two thirds of their width. A bevel that is not finite counts as none.
    float b = std::isfinite(bevel) ? std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) / 3) : 0;
    MeshData m;
    // Faces, inset by the bevel on their four sides.
    for (int a = 0; a < 3; ++a)
        for (float sgn : {-1.0f, 1.0f}) {
            // The other two axes in cyclic order: a = 1 gives u = 2 and v = 0.
            int u = (a + 1) % 3, v = (a + 2) % 3;
            float ha = AxisOf(h, a) * sgn, hu = AxisOf(h, u) - b, hv = AxisOf(h, v) - b;
            Vec3 n = FromAxes(a, sgn, u, 0, v, 0);
            AddFlat(m,
                    {FromAxes(a, ha, u, -hu, v, -hv), FromAxes(a, ha, u, hu, v, -hv),
                     FromAxes(a, ha, u, hu, v, hv), FromAxes(a, ha, u, -hu, v, hv)},
                    n);
        }
    // Without a bevel the chamfers and corner triangles have no area, yet their vertices would
    // still be added, so the sharp box ends here.
    if (b <= 0) {
        ComputeSmoothNormals(m);
        return m;
    }
    // Edge chamfers: between the faces of axes a1 and a2, running along the third axis.
    for (int a1 = 0; a1 < 3; ++a1)
        for (int a2 = a1 + 1; a2 < 3; ++a2) {
            // The axis numbers add up to 3, so this is the one left over: axes 0 and 2 leave 1.
            int a3 = 3 - a1 - a2;
            float h1 = AxisOf(h, a1), h2 = AxisOf(h, a2), h3 = AxisOf(h, a3) - b;
            for (float s1 : {-1.0f, 1.0f})
                for (float s2 : {-1.0f, 1.0f}) {
                    // A diagonal between the two face normals; AddVertex brings it to unit length.
                    Vec3 n = FromAxes(a1, s1, a2, s2, a3, 0);
                    AddFlat(m,
                            {FromAxes(a1, s1 * h1, a2, s2 * (h2 - b), a3, -h3),
                             FromAxes(a1, s1 * h1, a2, s2 * (h2 - b), a3, h3),
                             FromAxes(a1, s1 * (h1 - b), a2, s2 * h2, a3, h3),
                             FromAxes(a1, s1 * (h1 - b), a2, s2 * h2, a3, -h3)},
                            n);
                }
        }
    // Corner triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                // One vertex on each of the three faces that meet here, pulled back by the bevel
                // along the other two axes, which closes the gap between three chamfers.
                AddFlat(m,
                        {{sx * h.x, sy * (h.y - b), sz * (h.z - b)},
                         {sx * (h.x - b), sy * h.y, sz * (h.z - b)},
                         {sx * (h.x - b), sy * (h.y - b), sz * h.z}},
                        {sx, sy, sz});
            }
    ComputeSmoothNormals(m);
    return m;
}

MeshData PrimitiveMesh::Sphere(float diameter, int segments, int rings) {
    float r = Positive(diameter) * 0.5f;
    std::vector<ProfilePoint> profile;
    rings = std::max(rings, 2);
    for (int k = 0; k <= rings; ++k) {
        float t = -kPi / 2 + kPi * static_cast<float>(k) / static_cast<float>(rings);
        profile.push_back({r * std::cos(t), r * std::sin(t), std::cos(t), std::sin(t)});
    }
    // The cosine of a rounded quarter turn is not exactly 0, so the poles are put on the axis by
    // hand. The pole's ring then lies in one point and half of the triangles in its band are
    // dropped.
    profile.front().radius = profile.back().radius = 0;
    MeshData m = Lathe(profile, std::max(segments, 3));
    ComputeSmoothNormals(m);
    return m;
}

MeshData PrimitiveMesh::Capsule(float diameter, float height, int segments, int capRings) {
    float r = Positive(diameter) * 0.5f;
    // Distance from the origin to each cap's centre: diameter 1 and height 2 give 0.5. A height
    // below the diameter gives 0, which is a sphere.
    float body = std::max(Positive(height) * 0.5f - r, 0.0f);
    capRings = std::max(capRings, 1);
    std::vector<ProfilePoint> profile;
    // The equator ends the lower half and starts the upper one. The band between those two rings
    // is the straight wall; when body is 0 they coincide and Lathe skips it.
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k <= capRings; ++k) {
            float t = (half == 0 ? -kPi / 2 : 0.0f) +
                      kPi / 2 * static_cast<float>(k) / static_cast<float>(capRings);
            float centre = half == 0 ? -body : body;
            profile.push_back(
                {r * std::cos(t), centre + r * std::sin(t), std::cos(t), std::sin(t)});
        }
    profile.front().radius = profile.back().radius = 0;
    MeshData m = Lathe(profile, std::max(segments, 3));
    ComputeSmoothNormals(m);
    return m;
}

MeshData PrimitiveMesh::Cylinder(float diameter, float height, float bevel, int segments) {
    float r = Positive(diameter) * 0.5f, hh = Positive(height) * 0.5f;
    float b = std::isfinite(bevel) ? std::clamp(bevel, 0.0f, std::min(r, hh) / 3) : 0;
    const float d = 0.70710678f;
    // Rim points are listed twice with different normals, so cap, chamfer and wall are shaded
    // apart. With no bevel the profile goes straight from cap to wall.
    std::vector<ProfilePoint> profile{{0, -hh, 0, -1}, {r - b, -hh, 0, -1}};
    if (b > 0) profile.insert(profile.end(), {{r - b, -hh, d, -d}, {r, -hh + b, d, -d}});
    profile.insert(profile.end(), {{r, -hh + b, 1, 0}, {r, hh - b, 1, 0}});
    if (b > 0) profile.insert(profile.end(), {{r, hh - b, d, d}, {r - b, hh, d, d}});
    profile.insert(profile.end(), {{r - b, hh, 0, 1}, {0, hh, 0, 1}});
    MeshData m = Lathe(profile, std::max(segments, 3));
    ComputeSmoothNormals(m);
    return m;
}

// Round shapes take their diameter from x and ignore z. The bevel follows the size: a 1 x 2 x 3
// box gets 0.08, below Box's own cap.
MeshData PrimitiveMesh::ForRenderer(const std::string& name, Vec3 size) {
    Vec3 s{Positive(size.x), Positive(size.y), Positive(size.z)};
    if (name == "sphere") return Sphere(s.x);
    if (name == "capsule") return Capsule(s.x, s.y);
    if (name == "cylinder") return Cylinder(s.x, s.y, std::min(s.x, s.y) * 0.06f);
    return Box(s, std::min({s.x, s.y, s.z}) * 0.08f);
}

// Positions are rounded to a ten-thousandth of a unit, so vertices split for hard edges meet again
// under one key. At a sharp box's corner the three face normals add up to the diagonal, about
// 0.577 on each axis. Each vertex counts once, whatever the area of its faces.
void PrimitiveMesh::ComputeSmoothNormals(MeshData& mesh) {
    auto key = [](Vec3 p) {
        auto q = [](float v) { return static_cast<long>(std::lround(v * 1e4f)); };
        return std::make_tuple(q(p.x), q(p.y), q(p.z));
    };
    std::map<std::tuple<long, long, long>, Vec3> sums;
    for (const MeshVertex& v : mesh.vertices) sums[key(v.position)] += v.normal;
    // A second pass, since a sum is complete only after the whole mesh has been read. A result
    // without length falls back to the vertex's own normal.
    for (MeshVertex& v : mesh.vertices) {
        Vec3 n = sums[key(v.position)].Normalized();
        v.smoothNormal = n.Length() > 0 ? n : v.normal;
    }
}

}  // namespace rb
