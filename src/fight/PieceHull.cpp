/*
 * Collects points whose convex hull stands for a piece's shape, in the piece's own units.
 * PieceHullPoints walks the piece and its active descendants and turns each enabled renderer into
 * points. It falls back to colliders when that gives none, and finally to a small cube, so the
 * result is never empty. The shape helpers produce points in a part's local space; the Emit
 * callback they receive moves them into the piece's frame and stores them.
 */
#include "fight/PieceHull.hpp"

#include <cmath>
#include <functional>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace rb {
namespace {

constexpr float kFallbackHalfEdge = 0.1f;

using Emit = std::function<void(Vec3)>;

void Box(Vec3 centre, Vec3 size, const Emit& emit) {
    const Vec3 h{std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2};
    // Bits 0, 1 and 2 of i pick the sign on x, y and z: i = 5 gives (+h.x, -h.y, +h.z).
    for (int i = 0; i < 8; ++i)
        emit(centre + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
}

// 26 points on the sphere: the directions to the corners, edge middles and faces of a cube.
void Sphere(Vec3 centre, float radius, const Emit& emit) {
    const float r = std::fabs(radius);
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x || y || z)
                    emit(centre +
                         Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}
                                 .Normalized() *
                             r);
}

// Axis 0 is x and 2 is z; any other value means y.
Vec3 AlongAxis(int axis, float d) {
    return axis == 0 ? Vec3{d, 0, 0} : axis == 2 ? Vec3{0, 0, d} : Vec3{0, d, 0};
}

// Two spheres at the ends of the straight part; their hull is the capsule.
void Capsule(Vec3 centre, float radius, float height, int axis, const Emit& emit) {
    const float r = std::fabs(radius);
    // Height includes both caps: radius 0.5 and height 2 put the sphere centres 0.5 from the
    // middle. Height 0.8 would give -0.1, so it is clamped to 0 and both spheres coincide.
    const float half = std::fmax(std::fabs(height) / 2 - r, 0.0f);
    Sphere(centre + AlongAxis(axis, half), r, emit);
    Sphere(centre - AlongAxis(axis, half), r, emit);
}

// Stands along y and emits 24 points, a ring of 12 at each end; size.z is not read. The points lie
// on the circle, so the hull's flat sides run slightly inside it.
void Cylinder(Vec3 size, const Emit& emit) {
    const float r = std::fabs(size.x) / 2;
    const float h = std::fabs(size.y) / 2;
    constexpr int kSides = 12;
    for (int i = 0; i < kSides; ++i) {
        const float a = 2.0f * 3.14159265358979323846f * static_cast<float>(i) / kSides;
        for (float y : {-h, h}) emit({r * std::cos(a), y, r * std::sin(a)});
    }
}

void FromRenderer(const MeshRenderer& renderer, const Emit& emit) {
    const Vec3 s = renderer.size;
    if (renderer.mesh == "sphere")
        Sphere({}, s.x / 2, emit);
    else if (renderer.mesh == "capsule")
        Capsule({}, s.x / 2, s.y, 1, emit);
    else if (renderer.mesh == "cylinder")
        Cylinder(s, emit);
    else
        Box({}, s, emit);  // a box, or the extent of a mesh asset
}

void FromCollider(const Collider& collider, const Emit& emit) {
    // Triggers report overlaps and do not collide, so they add nothing to the solid shape.
    if (collider.IsTrigger()) return;
    const ColliderShape shape = collider.Shape();
    const Vec3 c = collider.Center();
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            Box(c, shape.size, emit);
            break;
        case ColliderShape::Kind::Sphere:
            Sphere(c, shape.radius, emit);
            break;
        case ColliderShape::Kind::Capsule:
            Capsule(c, shape.radius, shape.height, shape.axis, emit);
            break;
        case ColliderShape::Kind::ConvexMesh:
            if (shape.points)
                for (Vec3 p : *shape.points) emit(c + p);
            break;
    }
}

void Walk(const SceneObject& object, const std::function<void(const SceneObject&)>& visit) {
    // An inactive object ends its branch; an inactive piece therefore yields no points and gets
    // the fallback cube.
    if (!object.ActiveInHierarchy()) return;
    visit(object);
    for (const SceneObject* child : object.GetTransform().Children()) Walk(*child, visit);
}

}  // namespace

std::vector<Vec3> PieceHullPoints(const SceneObject& piece) {
    std::vector<Vec3> points;
    const Transform& frame = piece.GetTransform();
    // Points of a part below the piece go through the world into the piece's own units.
    auto emitterFor = [&](const SceneObject& part) -> Emit {
        if (&part == &piece) return [&](Vec3 p) { points.push_back(p); };
        // The pointer is captured by value, since the local `t` is gone when the emitter runs.
        const Transform* t = &part.GetTransform();
        return [&points, &frame, t](Vec3 p) {
            points.push_back(frame.InverseTransformPoint(t->TransformPoint(p)));
        };
    };

    Walk(piece, [&](const SceneObject& part) {
        for (const MeshRenderer* r : part.GetComponents<MeshRenderer>())
            if (r->Enabled()) FromRenderer(*r, emitterFor(part));
    });
    // Colliders count only when no renderer gave a point, so the two sources are never mixed.
    if (points.empty())
        Walk(piece, [&](const SceneObject& part) {
            for (const Collider* c : part.GetComponents<Collider>())
                if (c->Enabled()) FromCollider(*c, emitterFor(part));
        });
    // A cube of edge 0.2, with corners at ±0.1 around the piece's origin.
    if (points.empty()) Box({}, Vec3{1, 1, 1} * (2 * kFallbackHalfEdge), emitterFor(piece));
    return points;
}

}  // namespace rb
