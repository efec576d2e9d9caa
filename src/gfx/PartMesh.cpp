/*
 * Assembles the meshes of six named models from boxes, cylinders, capsules and a swept coil, laid
 * out round the origin with y as the long or turning axis, except the roller, which turns about x.
 * Build and BuildCoarse bound the sides, choose a shape function, and that function splits the
 * size into fractions and joins its pieces through Append. Pieces overlap or touch but are not
 * merged, so the smooth normals are computed last, over the whole mesh. Nothing is kept between
 * calls; MeshLibrary stores the results.
 */
#include "gfx/PartMesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/PrimitiveMesh.hpp"

namespace rb {
namespace {

constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;

// The finiteness test has to come first, because std::max(NaN, 0.001f) would hand the NaN back.
// Zero and negative sides also become 0.001.
float SideOrMinimum(float v) {
    return std::isfinite(v) ? std::max(v, 0.001f) : 0.001f;
}

// Appends `part`, its axes first permuted so that its y axis runs along x when `sideways`, then
// moved by `offset`.
void Append(MeshData& into, const MeshData& part, Vec3 offset, bool sideways = false) {
    // Taken before any vertex is added: the part's indices count from 0 and must be shifted past
    // those already there.
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    // A quarter turn about z, not a plain swap of x and y, which would mirror the part and turn
    // its triangles inside out. The minus sign keeps the winding outwards.
    auto turn = [sideways](Vec3 v) { return sideways ? Vec3{v.y, -v.x, v.z} : v; };
    for (MeshVertex v : part.vertices) {
        v.position = turn(v.position) + offset;
        v.normal = turn(v.normal);
        v.smoothNormal = turn(v.smoothNormal);
        into.vertices.push_back(v);
    }
    for (std::uint32_t i : part.indices) into.indices.push_back(base + i);
}

/// How finely the pieces are made: as shown, or as the key light's shadow map sees them
/// (sharp edges, 8 sides round, no small teeth).
enum class Detail { Full, Coarse };

constexpr int kCoarseSegments = 8;

// Tying the bevel to the smallest side means two opposite bevels take at most 24% of any side.
MeshData Bevelled(Vec3 size, Detail detail) {
    return PrimitiveMesh::Box(
        size, detail == Detail::Coarse ? 0.0f : std::min({size.x, size.y, size.z}) * 0.12f);
}

MeshData Round(float diameter, float height, Detail detail) {
    if (detail == Detail::Coarse)
        return PrimitiveMesh::Cylinder(diameter, height, 0, kCoarseSegments);
    return PrimitiveMesh::Cylinder(diameter, height, std::min(diameter, height) * 0.08f);
}

MeshData Chainsaw(Vec3 s, Detail detail) {
    MeshData m;
    // With s.y = 1 the motor fills y from 0.2 to 0.5 and the bar has the remaining 0.7 below it.
    const float motor = s.y * 0.3f;
    Append(m, Bevelled({s.x, motor, s.z}, detail), {0, s.y / 2 - motor / 2, 0});
    // The bar, with its rounded tip and a row of teeth along each edge.
    const float barW = s.z * 0.55f, barT = s.x * 0.35f, barL = s.y - motor;
    // Stops barW / 2 short of the bottom, where the round tip is centred, so tip and bar together
    // end exactly at -s.y / 2.
    Append(m, Bevelled({barT, barL - barW / 2, barW}, detail),
           {0, -s.y / 2 + barL / 2 + barW / 4, 0});
    Append(m, Round(barW, barT, detail), {0, -s.y / 2 + barW / 2, 0}, true);
    if (detail == Detail::Coarse) return m;
    const int teeth = 6;
    const float tooth = barW * 0.22f;
    for (int i = 0; i < teeth; ++i) {
        // Teeth sit at the middle of six equal stretches of the bar's straight part, clear of the
        // tip. Each is sunk 0.15 of its size into the edge, leaving no gap.
        const float y = -s.y / 2 + barW / 2 + (barL - barW / 2) * (i + 0.5f) / teeth;
        for (float side : {-1.0f, 1.0f})
            Append(m, PrimitiveMesh::Box({barT * 0.8f, tooth, tooth}, 0),
                   {0, y, side * (barW / 2 + tooth * 0.35f)});
    }
    return m;
}

MeshData Saber(Vec3 s, Detail detail) {
    MeshData m;
    // With s.y = 1, from the top down: hilt 0.5 to 0.3, guard to 0.26, and the remaining 0.76 for
    // the blade, centred at -0.12.
    const float hilt = s.y * 0.2f, guard = s.y * 0.04f;
    Append(m, Round(std::min(s.x, s.z) * 0.45f, hilt, detail), {0, s.y / 2 - hilt / 2, 0});
    Append(m, Bevelled({s.x, guard, s.z * 0.6f}, detail), {0, s.y / 2 - hilt - guard / 2, 0});
    const float blade = s.y - hilt - guard;
    const float d = std::min(s.x, s.z) * 0.42f;
    Append(m,
           detail == Detail::Coarse ? PrimitiveMesh::Capsule(d, blade, kCoarseSegments, 2)
                                    : PrimitiveMesh::Capsule(d, blade),
           {0, -s.y / 2 + blade / 2, 0});
    return m;
}

MeshData Hammer(Vec3 s, Detail detail) {
    MeshData m;
    const float head = s.y * 0.36f;
    // The handle runs into the middle of the head: with s.y = 1 it spans 0.5 to -0.32, while the
    // head spans -0.14 to -0.5.
    Append(m, Round(std::min(s.x, s.z) * 0.3f, s.y - head * 0.5f, detail), {0, head * 0.25f, 0});
    Append(m, Bevelled({s.x, head, s.z}, detail), {0, -s.y / 2 + head / 2, 0});
    return m;
}

MeshData Turbine(Vec3 s) {
    MeshData m;
    // Four stacked cylinders whose heights add up to s.y. With s.y = 1 they meet at 0.36, -0.26
    // and -0.38.
    const float d = std::min(s.x, s.z), ring = s.y * 0.14f, nozzle = s.y * 0.24f;
    Append(m, Round(d, ring, Detail::Full), {0, s.y / 2 - ring / 2, 0});
    Append(m, Round(d * 0.78f, s.y - ring - nozzle, Detail::Full), {0, (nozzle - ring) / 2, 0});
    Append(m, Round(d * 0.92f, nozzle * 0.5f, Detail::Full), {0, -s.y / 2 + nozzle * 0.75f, 0});
    Append(m, Round(d * 0.62f, nozzle * 0.5f, Detail::Full), {0, -s.y / 2 + nozzle * 0.25f, 0});
    return m;
}

// A wheel over 70% of the width and a thinner axle over all of it, showing 15% of s.x at each end.
MeshData Roller(Vec3 s) {
    MeshData m;
    const float d = std::min(s.y, s.z);
    Append(m, Round(d, s.x * 0.7f, Detail::Full), {}, true);
    Append(m, Round(d * 0.45f, s.x, Detail::Full), {}, true);
    return m;
}

// A tube of radius r wound `turns` times round the y axis at radius R over the height h.
MeshData Coil(float R, float r, float h, float turns) {
    MeshData m;
    // 20 rings per turn, so 4.5 turns give 90 steps and 91 rings. `turns` must yield at least one
    // step, since t divides by it.
    const int steps = static_cast<int>(turns * 20), sides = 8;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps, a = t * turns * kFullTurn;
        const Vec3 c{R * std::cos(a), -h / 2 + h * t, R * std::sin(a)};
        // The derivative of c by t, so each ring stands square to the wire, climb included.
        const Vec3 tangent =
            Vec3{-R * std::sin(a) * turns * kFullTurn, h, R * std::cos(a) * turns * kFullTurn}
                .Normalized();
        const Vec3 out{std::cos(a), 0, std::sin(a)};
        const Vec3 up = Vec3::Cross(tangent, out).Normalized();
        for (int k = 0; k < sides; ++k) {
            const float b = kFullTurn * static_cast<float>(k) / sides;
            const Vec3 n = out * std::cos(b) + up * std::sin(b);
            m.vertices.push_back({c + n * r, n, n});
        }
    }
    for (int i = 0; i < steps; ++i)
        for (int k = 0; k < sides; ++k) {
            const auto a = static_cast<std::uint32_t>(i * sides + k);
            // The modulo closes the ring: in the first one, side 7 joins back to vertex 0.
            const auto b = static_cast<std::uint32_t>(i * sides + (k + 1) % sides);
            const std::uint32_t c = a + sides, d = b + sides;
            std::uint32_t quads[2][3] = {{a, b, d}, {a, d, c}};
            for (auto& q : quads) {
                // Keep the winding outwards whatever the frame's handedness.
                const Vec3 p0 = m.vertices[q[0]].position, p1 = m.vertices[q[1]].position,
                           p2 = m.vertices[q[2]].position;
                if (Vec3::Dot(Vec3::Cross(p1 - p0, p2 - p0), m.vertices[q[0]].normal) < 0)
                    std::swap(q[1], q[2]);
                m.indices.insert(m.indices.end(), {q[0], q[1], q[2]});
            }
        }
    return m;
}

MeshData Spring(Vec3 s) {
    MeshData m;
    const float d = std::min(s.x, s.z), plate = s.y * 0.08f;
    const float wire = d * 0.09f;
    // Radius and height are reduced by the wire's thickness, so the coil stays within d and just
    // touches both plates.
    Append(m, Coil(d / 2 - wire, wire, s.y - 2 * plate - 2 * wire, 4.5f), {});
    Append(m, Round(d, plate, Detail::Full), {0, s.y / 2 - plate / 2, 0});
    Append(m, Round(d, plate, Detail::Full), {0, -s.y / 2 + plate / 2, 0});
    return m;
}

// A weapon's mesh at the given detail into `m`; false (and `m` untouched) for another name.
bool Weapon(const std::string& name, Vec3 s, Detail detail, MeshData& m) {
    if (name == "chainsaw")
        m = Chainsaw(s, detail);
    else if (name == "saber")
        m = Saber(s, detail);
    else if (name == "hammer")
        m = Hammer(s, detail);
    else
        return false;
    return true;
}

}  // namespace

// Must name the same shapes as Build: MeshLibrary reports a name missing here and draws a box.
bool PartMesh::Has(const std::string& name) {
    return name == "chainsaw" || name == "saber" || name == "hammer" || name == "turbine" ||
           name == "roller" || name == "spring";
}

MeshData PartMesh::Build(const std::string& name, Vec3 size) {
    const Vec3 s{SideOrMinimum(size.x), SideOrMinimum(size.y), SideOrMinimum(size.z)};
    MeshData m;
    if (!Weapon(name, s, Detail::Full, m)) {
        if (name == "turbine")
            m = Turbine(s);
        else if (name == "roller")
            m = Roller(s);
        else if (name == "spring")
            m = Spring(s);
        else
            return PrimitiveMesh::ForRenderer("box", s);
    }
    // The outline pushes each piece out along the normals averaged where pieces touch.
    PrimitiveMesh::ComputeSmoothNormals(m);
    return m;
}

// Only names Weapon handles belong here; for others BuildCoarse returns the full mesh.
bool PartMesh::HasCoarse(const std::string& name) {
    return name == "chainsaw" || name == "saber" || name == "hammer";
}

MeshData PartMesh::BuildCoarse(const std::string& name, Vec3 size) {
    const Vec3 s{SideOrMinimum(size.x), SideOrMinimum(size.y), SideOrMinimum(size.z)};
    MeshData m;
    if (!Weapon(name, s, Detail::Coarse, m)) return Build(name, size);
    PrimitiveMesh::ComputeSmoothNormals(m);
    return m;
}

}  // namespace rb
