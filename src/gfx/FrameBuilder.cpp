/*
 * Turns a scene into a RenderFrame: mesh batches, shadows, particles, a sky and one list of UI
 * vertices. Build runs the steps in an order they depend on: it sets the view matrix and light
 * direction before AddMeshes culls with the one and fits the shadow map with the other, and
 * AddShadows runs when that map stayed off. World-space UI, canvas elements, their particles and
 * the service screens go through one painter in drawing order, and its vertices are copied out at
 * the end.
 */
#include "gfx/FrameBuilder.hpp"

#include <algorithm>
#include <cmath>

#include "gfx/PartMesh.hpp"
#include "gfx/ServiceScreens.hpp"
#include "gfx/WorldSpaceUi.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/GroupOutline.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Outline.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/UiDrawList.hpp"

namespace rb {
namespace {

// One NaN or infinite entry rejects the whole matrix, so AddMeshes can drop the mesh before it
// reaches a batch.
bool FiniteMatrix(const Mat4& m) {
    for (float v : m.m)
        if (!std::isfinite(v)) return false;
    return true;
}

/// Inverse transpose of the upper 3x3 of m (column major); false when it is singular.
bool NormalMatrix(const Mat4& m, float out[9], float* determinant) {
    float a = m.m[0], b = m.m[4], c = m.m[8];
    float d = m.m[1], e = m.m[5], f = m.m[9];
    float g = m.m[2], h = m.m[6], i = m.m[10];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    *determinant = det;
    // The determinant is handed out before this test, but `out` is left untouched on failure,
    // which the outline code in AddMeshes relies on. A uniform scale of 0.00001 gives 1e-15 and
    // counts as singular.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    // Cofactor matrix / det is the inverse transpose; stored column major.
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    const float rows[9] = {A, B, C, D, E, F, G, H, I};  // row r = cofactors of row r
    // Row r, column col lands at col * 3 + r. A scale of (2, 1, 1) has determinant 2 and cofactors
    // 1, 2, 2 on the diagonal, so normals are scaled by (0.5, 1, 1).
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) out[col * 3 + r] = rows[r * 3 + col] * inv;
    return true;
}

// Full local size of a mesh before its transform. Round shapes take their width from x and ignore
// z, and a capsule is at least as tall as it is wide: size (1, 0.5, 3) gives (1, 1, 1) for a
// capsule and (1, 0.5, 1) for a cylinder.
Vec3 MeshExtent(const MeshRenderer& mr) {
    Vec3 s = mr.size;
    if (mr.mesh == "sphere") return {s.x, s.x, s.x};
    if (mr.mesh == "capsule") return {s.x, std::max(s.x, s.y), s.x};
    if (mr.mesh == "cylinder") return {s.x, s.y, s.x};
    return s;
}

/// World bounds of a renderer's mesh (its box's eight corners transformed).
void WorldBounds(const MeshRenderer& mr, Vec3& lo, Vec3& hi) {
    Vec3 e = MeshExtent(mr) * 0.5f;
    Mat4 m = mr.GetTransform().LocalToWorld();
    lo = {1e30f, 1e30f, 1e30f};
    hi = {-1e30f, -1e30f, -1e30f};
    for (int k = 0; k < 8; ++k) {
        // The bits of k choose the signs, so k = 5 is the corner at +x, -y, +z. The result is
        // aligned to the world axes, so a turned box gets larger bounds than its own: a unit cube
        // turned 45 degrees about y measures about 1.41 across.
        Vec3 p = m.TransformPoint({k & 1 ? e.x : -e.x, k & 2 ? e.y : -e.y, k & 4 ? e.z : -e.z});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

/// Whether a world box lies wholly outside the view of a world-to-clip matrix: all eight
/// corners beyond one side of the clip volume (conservative: a box that only misses the view
/// across a corner is kept).
bool OutsideView(const Mat4& viewProjection, Vec3 lo, Vec3 hi) {
    const float* m = viewProjection.m;
    int left = 0, right = 0, below = 0, above = 0, before = 0, beyond = 0;
    for (int k = 0; k < 8; ++k) {
        const float x = k & 1 ? hi.x : lo.x, y = k & 2 ? hi.y : lo.y, z = k & 4 ? hi.z : lo.z;
        const float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
        const float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
        const float cz = m[2] * x + m[6] * y + m[10] * z + m[14];
        const float cw = m[3] * x + m[7] * y + m[11] * z + m[15];
        // Compared with w before the perspective divide, so a corner behind the eye, where w is
        // negative, is not mirrored into view by the division.
        left += cx < -cw;
        right += cx > cw;
        below += cy < -cw;
        above += cy > cw;
        before += cz < -cw;
        beyond += cz > cw;
    }
    // The eight corners must share a side. A large box with some corners left of the view and the
    // rest right of it may still cross the screen, so it is kept.
    return left == 8 || right == 8 || below == 8 || above == 8 || before == 8 || beyond == 8;
}

// Mixes the bits so that neighbouring particle indices get unrelated colours and spins. It holds
// no state: the same input gives the same result each frame.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

/// Pixels per reference unit of a canvas element (the canvas scale times the local scales on
/// the way down, as the layout applies them).
float UnitScale(const UiDrawItem& item, Vec2 screen) {
    if (!item.canvas) return 1;
    float s = item.canvas->Scale(screen);
    const SceneObject* root = &item.canvas->Owner();
    // Stops below the canvas's own object, whose scale is not multiplied in. With a canvas scale
    // of 2 and local y scales of 0.5 and -1 on the way, the result is 1; a non-finite scale is
    // skipped so it cannot spoil the product.
    for (const SceneObject* o = item.object; o && o != root; o = o->Parent()) {
        float ly = o->GetTransform().LocalScale().y;
        if (std::isfinite(ly)) s *= std::fabs(ly);
    }
    return s;
}

/// Whether an object moves with a body: it or an ancestor has a live Rigidbody.
bool OnBody(const SceneObject& object) {
    // AddMeshes uses this to split opaque meshes into those that cast into the shadow map and
    // those that receive from it.
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (o->GetLiveComponent<Rigidbody>()) return true;
    return false;
}

/// Whether `a` comes before `b` in depth-first hierarchy order (an object before its children,
/// earlier siblings before later ones and their children).
bool HierarchyBefore(const SceneObject* a, const SceneObject* b) {
    if (a == b) return false;
    // Both paths run from the object up to its root, so they are read backwards to walk down from
    // the top while they agree.
    std::vector<const SceneObject*> pa, pb;
    for (const SceneObject* o = a; o; o = o->Parent()) pa.push_back(o);
    for (const SceneObject* o = b; o; o = o->Parent()) pb.push_back(o);
    auto ia = pa.rbegin(), ib = pb.rbegin();
    if (*ia != *ib) return false;  // different roots: scene order is not known here
    while (ia + 1 != pa.rend() && ib + 1 != pb.rend() && *(ia + 1) == *(ib + 1)) ++ia, ++ib;
    if (ia + 1 == pa.rend()) return true;  // a is an ancestor of b
    if (ib + 1 == pb.rend()) return false;
    // The paths part just below *ia, so the order of the two branches there decides. For a child
    // of P compared with P's later sibling B, the branches are P and B, and the child comes first.
    const auto& siblings = (*ia)->GetTransform().Children();
    return std::find(siblings.begin(), siblings.end(), *(ia + 1)) <
           std::find(siblings.begin(), siblings.end(), *(ib + 1));
}

}  // namespace

FrameBuilder::FrameBuilder(MeshLibrary& meshes, GlyphAtlas* atlas, RenderSettings settings)
    : meshes_(meshes), atlas_(atlas), settings_(std::move(settings)), painter_(atlas) {}

Mat4 FrameBuilder::ViewProjection(const Vec3& position, const Quat& rotation, float fovDeg,
                                  float aspect, float nearZ, float farZ) {
    // The view is the inverse of the camera's placement at unit scale, so no scale enters the
    // picture from here.
    Mat4 view = Mat4::TRS(position, rotation, {1, 1, 1}).Inverse();
    // The clamp keeps the tangent away from 0 and from its jump at 180 degrees. A field of view of
    // 90 gives t = 1.
    float fov = std::isfinite(fovDeg) ? Clamp(fovDeg, 1.0f, 179.0f) : 60.0f;
    float n = std::isfinite(nearZ) && nearZ > 0 ? nearZ : 0.01f;
    // Keeps far clearly beyond near, since f - n is a divisor below. With near and far both 0.5,
    // far becomes 500.
    float f = std::isfinite(farZ) && farZ > n * 1.001f ? farZ : n * 1000.0f;
    float t = 1.0f / std::tan(fov * kDegToRad * 0.5f);
    Mat4 p;
    for (float& v : p.m) v = 0;
    p.m[0] = t / (aspect > 0 ? aspect : 1);
    p.m[5] = t;
    // The camera looks along +z and w takes the view depth. Depth n gives z = -n with w = n, so -1
    // after the divide, and depth f gives +1: the -w to w range that OutsideView tests.
    p.m[10] = (f + n) / (f - n);
    p.m[11] = 1;
    p.m[14] = -2 * f * n / (f - n);
    return p * view;
}

void FrameBuilder::AddMeshes(Scene& scene, double now, bool outlines, bool groupOutlines,
                             RenderFrame& out) {
    // Maps a mesh id and its mirroring to an index in out.batches. Build has just emptied that
    // list, so indices left from the last frame would point at the wrong batches.
    batchIndex_.clear();
    // The shown group outlines (a robot each), looked up by owner for every mesh below them.
    groups_.clear();
    if (groupOutlines)
        for (GroupOutline* g : scene.FindAll<GroupOutline>())
            if (g->IsActiveAndEnabled() && std::isfinite(g->width) && g->width > 0)
                groups_.push_back(g);
    auto groupOf = [&](const SceneObject& o) -> const GroupOutline* {
        if (groups_.empty()) return nullptr;
        // Climbs from the object itself, so with nested groups the nearest one supplies the
        // outline.
        for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
            for (const GroupOutline* g : groups_)
                if (&g->Owner() == &t->Owner()) return g;
        return nullptr;
    };
    const Color flash = settings_.flashColor;
    const bool shadowMap = settings_.shadowMapSize > 0;
    Vec3 castLo{1e30f, 1e30f, 1e30f}, castHi{-1e30f, -1e30f, -1e30f};
    for (MeshRenderer* mr : scene.FindAll<MeshRenderer>()) {
        if (!mr->IsActiveAndEnabled()) continue;
        // The entry's scale has to go into the model matrix, because the mesh it names may be
        // stored at another size than the renderer asks for.
        MeshLibrary::Entry entry = meshes_.Acquire(mr->mesh, mr->size);
        Mat4 model =
            mr->GetTransform().LocalToWorld() * Mat4::TRS({}, Quat::Identity(), entry.scale);
        if (!FiniteMatrix(model)) continue;
        MeshInstance inst;
        float det = 0;
        // Also drops meshes flattened to zero thickness. The sign of det is kept, as it decides
        // between mirrored and normal batches.
        if (!NormalMatrix(model, inst.normal, &det)) continue;
        std::copy(std::begin(model.m), std::end(model.m), inst.model);
        Color c = mr->color;
        // Blends towards the flash colour and leaves alpha alone: at f = 0.5 a red of 0.2 with a
        // flash red of 1 becomes 0.6.
        if (const float f = mr->FlashAt(now) * settings_.flashStrength; f > 0)
            c = {c.r + (flash.r - c.r) * f, c.g + (flash.g - c.g) * f, c.b + (flash.b - c.b) * f,
                 c.a};
        inst.color[0] = c.r;
        inst.color[1] = c.g;
        inst.color[2] = c.b;
        inst.color[3] = std::isfinite(c.a) ? std::clamp(c.a, 0.0f, 1.0f) : 1.0f;
        // A fully transparent mesh leaves here, so it gets no shadow and no outline either. A
        // non-finite alpha was taken as opaque above.
        if (inst.color[3] <= 0) continue;
        if (mr->Owner().CompareTag(settings_.groundTag)) inst.pattern = 1;
        // The index of the batch of a mesh (added when new, which may move the batches).
        auto batchFor = [&](int meshId) {
            // size() is read before the new batch is appended, so it is that batch's index.
            // Mirrored instances need a batch of their own because a negative determinant reverses
            // the winding of their triangles. The lambda reads det by reference, so it sees a
            // later change to it.
            auto [it, added] =
                batchIndex_.try_emplace(std::make_pair(meshId, det < 0), out.batches.size());
            if (added) {
                out.batches.emplace_back();
                out.batches.back().meshId = meshId;
                out.batches.back().mirrored = det < 0;
            }
            return it->second;
        };
        const bool opaque = inst.color[3] >= 0.995f;
        const bool casts = shadowMap && opaque && OnBody(mr->Owner());
        // Casters do not receive, so a body is not darkened by its own entry in the map.
        inst.receiveShadow = shadowMap && opaque && !casts ? 1.0f : 0.0f;
        Vec3 lo, hi;
        WorldBounds(*mr, lo, hi);
        // A mesh's own outline takes precedence over the one of its group.
        Outline* outline = outlines ? mr->Owner().GetLiveComponent<Outline>() : nullptr;
        const GroupOutline* group = outline ? nullptr : groupOf(mr->Owner());
        if (group && group->minThickness > 0) {
            const Vec3 e = MeshExtent(*mr);
            // Thin parts get no group line. The limit is compared with the local size, before the
            // transform's scale: a 1 x 1 x 0.02 plate is left out at a minimum of 0.05.
            if (std::min({e.x, e.y, e.z}) < group->minThickness) group = nullptr;
        }
        // A mesh wholly outside the camera's view is not drawn (a software rasteriser would
        // still run every vertex of it); a body's still casts, its shadow may fall in view. An
        // outlined one is kept: its hull reaches some pixels beyond the mesh.
        const bool drawn = outline || !OutsideView(out.viewProjection, lo, hi);
        // Holds a real index only when the mesh is drawn; the outline block that reads it tests
        // the same flag.
        std::size_t own = 0;
        if (!drawn) {
            ++out.counts.culled;
            if (!casts) continue;
        } else {
            own = batchFor(entry.id);
            // This reference must not be used past the block: a later batchFor call may append a
            // batch and move the list.
            MeshBatch& batch = out.batches[own];
            (opaque ? batch.opaque : batch.transparent).push_back(inst);
            if (inst.pattern > 0) batch.drawLast = true;
            ++out.counts.meshes;
        }
        if (casts) {
            // Drawn into the shadow map as its coarse stand-in, in a batch of that mesh.
            const MeshLibrary::Entry standIn =
                meshes_.AcquireShadowCaster(entry, mr->mesh, mr->size);
            MeshInstance caster = inst;
            if (!(standIn.scale == entry.scale)) {
                // A shared unit stand-in, scaled to the mesh (the depth pass reads only the
                // world matrix).
                const Mat4 scaled = mr->GetTransform().LocalToWorld() *
                                    Mat4::TRS({}, Quat::Identity(), standIn.scale);
                std::copy(std::begin(scaled.m), std::end(scaled.m), caster.model);
            }
            out.batches[batchFor(standIn.id)].casters.push_back(caster);
            ++out.counts.casters;
            // Gathers the bounds of the casters, including those outside the view, as the box
            // FitShadowMap has to cover.
            castLo = {std::min(castLo.x, lo.x), std::min(castLo.y, lo.y), std::min(castLo.z, lo.z)};
            castHi = {std::max(castHi.x, hi.x), std::max(castHi.y, hi.y), std::max(castHi.z, hi.z)};
        }
        if (drawn && (outline || group)) {
            const Color lineColor = outline ? outline->color : group->color;
            const float width = outline ? outline->width : group->width;
            // The hull starts as a copy of the mesh's instance, then takes a plain opaque line
            // colour and no pattern, so a see-through mesh still gets a solid line.
            MeshInstance hull = inst;
            hull.color[0] = lineColor.r;
            hull.color[1] = lineColor.g;
            hull.color[2] = lineColor.b;
            hull.color[3] = 1;
            hull.pattern = 0;
            // A width that is not finite becomes 0, which skips the hull below; the rest are
            // capped at 64.
            hull.outlineWidth = std::isfinite(width) ? std::clamp(width, 0.0f, 64.0f) : 0.0f;
            if (hull.outlineWidth > 0) {
                // A group's edge is drawn round a coarse stand-in of each of its meshes (a line
                // a few pixels wide hides the difference): every box of any size round one
                // unit box scaled to it, the other shapes round their shadow stand-in. Each
                // mesh lined is one more draw, and a robot is made of boxes of a dozen sizes.
                std::size_t lineBatch = own;
                if (!outline && mr->mesh == "box") {
                    const MeshLibrary::Entry unit = meshes_.Acquire("box", {1, 1, 1});
                    const Mat4 box = mr->GetTransform().LocalToWorld() *
                                     Mat4::TRS({}, Quat::Identity(), mr->size * unit.scale.x);
                    float boxDet = 0;
                    // If the unit box gives an unusable matrix, the hull keeps the mesh's own
                    // matrices and batch, which still belong together.
                    if (FiniteMatrix(box) && NormalMatrix(box, hull.normal, &boxDet)) {
                        std::copy(std::begin(box.m), std::end(box.m), hull.model);
                        // Must be set before batchFor, which picks the mirrored or normal batch
                        // from det.
                        det = boxDet;
                        lineBatch = batchFor(unit.id);
                    }
                } else if (!outline && !PartMesh::HasCoarse(mr->mesh) &&
                           (MeshRenderer::IsPrimitive(mr->mesh) || PartMesh::Has(mr->mesh))) {
                    // The weapons keep their own shape: their coarse shadow copy has no teeth.
                    lineBatch = batchFor(meshes_.AcquireShadowCaster(entry, mr->mesh, mr->size).id);
                }
                out.batches[lineBatch].outlines.push_back(hull);
                ++out.counts.outlines;
            }
        }
    }
    // Fitted after the loop, once the bounds of all casters are known. Without a caster the map
    // stays off and Build uses the flat shadows instead.
    out.shadowMap.enabled = false;
    if (out.counts.casters > 0) FitShadowMap(castLo, castHi, out);
}

void FrameBuilder::FitShadowMap(Vec3 lo, Vec3 hi, RenderFrame& out) const {
    // The sum is non-finite as soon as one bound is NaN or infinite. Returning here leaves the map
    // disabled, so Build falls back to AddShadows.
    if (!std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z)) return;
    const Vec3 dir = out.lightDirection;
    // A nearly vertical light would be parallel to the usual up vector and leave the rotation
    // undefined, so z serves as up then.
    const Quat look =
        Quat::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
    // Only the light's rotation is used; the position of the covered area goes into the projection
    // below.
    const Mat4 toLight = Mat4::TRS({}, look, {1, 1, 1}).Inverse();
    // The casters' box in light space.
    Vec3 a{1e30f, 1e30f, 1e30f}, b{-1e30f, -1e30f, -1e30f};
    for (int k = 0; k < 8; ++k) {
        const Vec3 p =
            toLight.TransformPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z});
        a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
        b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
    }
    // A square map whose side grows in steps and whose corner moves in whole texels, so the
    // texels stay put on the ground while the robots move (no shimmering edges).
    const int size = std::clamp(settings_.shadowMapSize, 16, 4096);
    const float margin = 0.3f;
    float side = std::max(b.x - a.x, b.y - a.y) + 2 * margin;
    // Rounded up to an even number: casters 3.1 across need 3.7 with both margins and get 4. The
    // side, and with it the texel size, therefore changes only when the casters spread past a
    // step.
    side = std::ceil(side / 2.0f) * 2.0f;
    const float texel = side / static_cast<float>(size);
    const float cx = (a.x + b.x) * 0.5f, cy = (a.y + b.y) * 0.5f;
    // Snapping moves the corner by less than a texel. With a side of 4 and 1024 texels that is
    // under 0.004, well within the margin.
    const float left = std::floor((cx - side * 0.5f) / texel) * texel;
    const float bottom = std::floor((cy - side * 0.5f) / texel) * texel;
    // Depth from just before the nearest caster to well past the ground under them.
    const float nearZ = a.z - 1.0f, farZ = b.z + 30.0f;
    Mat4 ortho;
    for (float& v : ortho.m) v = 0;
    // Maps left to -1 and left + side to 1, and likewise for height and depth. With left = -1 and
    // side = 4 the scale is 0.5 and the offset -0.5, so x = 3 gives 1.
    ortho.m[0] = 2.0f / side;
    ortho.m[5] = 2.0f / side;
    ortho.m[10] = 2.0f / (farZ - nearZ);
    ortho.m[12] = -(2 * left + side) / side;
    ortho.m[13] = -(2 * bottom + side) / side;
    ortho.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    ortho.m[15] = 1;
    ShadowMap& map = out.shadowMap;
    map.enabled = true;
    map.size = size;
    map.lightViewProjection = ortho * toLight;
    // Divided by the side to become a fraction of the map, so the softness keeps its width in the
    // world when the side takes a step.
    map.spread = std::max(0.0f, settings_.shadowSoftness) / side;
    map.strength = std::clamp(settings_.shadowMapStrength, 0.0f, 1.0f);
}

void FrameBuilder::AddShadows(Scene& scene, RenderFrame& out) {
    struct Ground {
        Vec3 lo, hi;
        bool bounded;
    };
    std::vector<Ground> grounds;
    for (SceneObject* o : scene.FindWithTag(settings_.groundTag)) {
        if (!o->ActiveInHierarchy()) continue;
        // Ground with a mesh counts within its world box; ground without one acts as an endless
        // level plane at its object's height.
        if (MeshRenderer* mr = o->GetLiveComponent<MeshRenderer>()) {
            Ground g{};
            WorldBounds(*mr, g.lo, g.hi);
            g.bounded = true;
            grounds.push_back(g);
        } else {
            Vec3 p = o->GetTransform().Position();
            grounds.push_back({p, p, false});
        }
    }
    // With no active ground, the plane at y = 0 catches the shadows.
    if (grounds.empty()) grounds.push_back({{0, 0, 0}, {0, 0, 0}, false});

    for (Rigidbody* body : scene.FindAll<Rigidbody>()) {
        if (!body->IsActiveAndEnabled()) continue;
        // Looks at the body's own object, so a body whose meshes all sit on its children gets no
        // shadow here.
        MeshRenderer* mr = body->Owner().GetLiveComponent<MeshRenderer>();
        if (!mr) continue;
        Vec3 lo, hi;
        WorldBounds(*mr, lo, hi);
        Vec3 centre = (lo + hi) * 0.5f;
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z))
            continue;
        // The highest ground surface under the body's centre and below it.
        bool found = false;
        float groundY = 0;
        for (const Ground& g : grounds) {
            if (g.bounded &&
                (centre.x < g.lo.x || centre.x > g.hi.x || centre.z < g.lo.z || centre.z > g.hi.z))
                continue;
            float top = g.hi.y;
            // Tested against the centre instead of the lowest point, so a body that has sunk
            // slightly into the ground keeps its shadow; its height is then clamped to 0.
            if (top > centre.y) continue;
            if (!found || top > groundY) groundY = top, found = true;
        }
        if (!found) continue;
        float height = std::max(0.0f, lo.y - groundY);
        // Falls in a straight line from 1 on the ground to 0 at the fade height: 1 unit up with a
        // fade height of 4 leaves 0.75. A fade height of 0 or less turns these shadows off.
        float fade = settings_.shadowFadeHeight > 0 ? 1 - height / settings_.shadowFadeHeight : 0;
        if (fade <= 0) continue;
        float strength = std::clamp(settings_.shadowStrength * fade, 0.0f, 1.0f);
        // Starts 15% wider than the body and spreads to 40% as it fades. A body 2 wide at a fade
        // of 0.75 gets a radius of 1.2125.
        float radius = 0.5f * std::max(hi.x - lo.x, hi.z - lo.z) * (1.15f + 0.25f * (1 - fade));
        // Written as a negated test so that NaN is skipped too.
        if (!(radius > 0.01f)) continue;
        // Lifted a little, since a quad at the exact height of the ground would compete with it in
        // the depth test.
        float y = groundY + 0.01f;
        // These serve twice: as directions from the centre and as each vertex's own -1 to 1
        // coordinates across the quad.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        ShadowVertex v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = {centre.x + corners[k][0] * radius,
                    y,
                    centre.z + corners[k][1] * radius,
                    corners[k][0],
                    corners[k][1],
                    strength};
        out.shadows.insert(out.shadows.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        ++out.counts.shadows;
    }
}

void FrameBuilder::AddParticles(Scene& scene, const Quat& cameraRotation, RenderFrame& out) {
    static const Color kConfetti[6] = {{0.98f, 0.26f, 0.32f, 1}, {1.0f, 0.78f, 0.18f, 1},
                                       {0.25f, 0.8f, 0.4f, 1},   {0.22f, 0.55f, 0.98f, 1},
                                       {0.72f, 0.38f, 0.95f, 1}, {1.0f, 0.5f, 0.15f, 1}};
    // Quads are spanned by the camera's right and up directions, so they face the view however it
    // is turned.
    Vec3 right = cameraRotation * Vec3{1, 0, 0};
    Vec3 up = cameraRotation * Vec3{0, 1, 0};
    // One budget for all systems in the frame, spent in the order they are found. A particle
    // skipped for a non-finite position still uses up a place.
    int budget = std::max(settings_.maxParticles, 0);
    for (ParticleSystem* ps : scene.FindAll<ParticleSystem>()) {
        if (!ps->IsActiveAndEnabled()) continue;
        // A nearly pure white system is drawn as multicoloured confetti instead of white.
        const bool white = ps->color.r > 0.99f && ps->color.g > 0.99f && ps->color.b > 0.99f;
        float size = std::isfinite(ps->startSize) ? std::clamp(ps->startSize, 0.0f, 100.0f) : 0.1f;
        // Age is divided by this, so a zero, negative or non-finite lifetime is replaced by 1.
        float life = std::isfinite(ps->lifetime) && ps->lifetime > 0 ? ps->lifetime : 1.0f;
        const auto& particles = ps->Particles();
        for (std::size_t i = 0; i < particles.size() && budget > 0; ++i, --budget) {
            const ParticleSystem::Particle& p = particles[i];
            // Depends on index and seed alone, so a particle keeps its colour and starting angle
            // from frame to frame while it keeps its index.
            std::uint32_t h = Hash(static_cast<std::uint32_t>(i) * 2654435761U +
                                   static_cast<std::uint32_t>(ps->seed));
            Color c = white ? kConfetti[h % 6] : ps->color;
            float age = static_cast<float>(p.age) / life;
            // Full strength for the first three quarters of its life, then a linear fade: at 0.9
            // of it the factor is 0.4.
            float alpha = c.a * std::clamp((1.0f - age) / 0.25f, 0.0f, 1.0f);
            // Confetti flutters: each piece spins about the view axis and flips over.
            float spin = static_cast<float>(h % 628) * 0.01f + static_cast<float>(p.age) * 6.0f;
            // Stays between 0.35 and 1, so a piece narrows as it flips but does not vanish
            // edge-on.
            float flip = 0.35f + 0.65f * std::fabs(std::cos(static_cast<float>(p.age) * 5.0f +
                                                            static_cast<float>(h % 100)));
            float cs = std::cos(spin), sn = std::sin(spin);
            Vec3 ax = (right * cs + up * sn) * (size * 0.5f);
            Vec3 ay = (up * cs - right * sn) * (size * 0.5f * flip);
            Vec3 q[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                         p.position - ax + ay};
            // Takes one coordinate from each of three corners as a cheap test for a broken
            // position or size.
            if (!std::isfinite(q[0].x + q[2].y + q[1].z)) continue;
            ParticleVertex v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = {q[k].x,
                        q[k].y,
                        q[k].z,
                        Color::ToByte(c.r),
                        Color::ToByte(c.g),
                        Color::ToByte(c.b),
                        Color::ToByte(alpha)};
            out.particles.insert(out.particles.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
            ++out.counts.particles;
        }
    }
}

void FrameBuilder::AddSky(const Camera& camera, RenderFrame& out) {
    const Color top = camera.skyColor;
    // The sky's alpha is just a switch: at 0 or NaN the background stays empty and the clear
    // colour shows. The vertices themselves are opaque.
    if (!(top.a > 0)) return;
    const Color bottom = camera.clearColor;
    auto vertex = [&](float x, float y, Color c) {
        UiVertex v;
        v.x = x;
        v.y = y;
        v.r = Color::ToByte(c.r);
        v.g = Color::ToByte(c.g);
        v.b = Color::ToByte(c.b);
        v.a = 255;
        // A shape far larger than the screen: the rounded-rectangle cut keeps it whole.
        v.centerX = out.screen.x * 0.5f;
        v.centerY = out.screen.y * 0.5f;
        v.halfWidth = v.halfHeight = 1e5f;
        return v;
    };
    // The gradient covers the upper half and ends in the clear colour at mid-height, so it meets
    // the cleared lower half without a visible edge.
    const float w = out.screen.x, mid = out.screen.y * 0.5f;
    const UiVertex a = vertex(0, 0, top), b = vertex(w, 0, top), c = vertex(w, mid, bottom),
                   d = vertex(0, mid, bottom);
    out.background = {a, b, c, a, c, d};
}

std::vector<FrameBuilder::ScreenParticles> FrameBuilder::FindScreenParticles(Scene& scene) {
    std::vector<ScreenParticles> out;
    for (ParticleSystem* ps : scene.FindAll<ParticleSystem>()) {
        if (!ps->IsActiveAndEnabled() || ps->Particles().empty()) continue;
        RectLayout* layout = ps->GetComponent<RectLayout>();
        Canvas* canvas = nullptr;
        // Climbs from the particle object itself and stops at the nearest canvas. Systems lacking
        // a canvas or a layout are left out of this list.
        for (SceneObject* o = &ps->Owner(); o && !canvas; o = o->Parent())
            canvas = o->GetComponent<Canvas>();
        if (layout && canvas) out.push_back({ps, layout, canvas});
    }
    return out;
}

void FrameBuilder::AddScreenParticles(const ScreenParticles& system, Vec2 screen) {
    static const Color kConfetti[6] = {{0.98f, 0.26f, 0.32f, 1}, {1.0f, 0.78f, 0.18f, 1},
                                       {0.25f, 0.8f, 0.4f, 1},   {0.22f, 0.55f, 0.98f, 1},
                                       {0.72f, 0.38f, 0.95f, 1}, {1.0f, 0.5f, 0.15f, 1}};
    ParticleSystem* ps = system.particles;
    // Particles fly in reference units from the element's centre, +y up the screen.
    const UiRect r = system.layout->ScreenRect();
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float unit = system.canvas->Scale(screen);
    // Subtracted below, so only the offset from the emitter counts and the emitter's own world
    // position does not shift the confetti.
    const Vec3 origin = ps->GetTransform().Position();
    const bool white = ps->color.r > 0.99f && ps->color.g > 0.99f && ps->color.b > 0.99f;
    const float size =
        (std::isfinite(ps->startSize) ? std::clamp(ps->startSize, 0.0f, 200.0f) : 10.0f) * unit;
    const float life = std::isfinite(ps->lifetime) && ps->lifetime > 0 ? ps->lifetime : 1.0f;
    const auto& particles = ps->Particles();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const ParticleSystem::Particle& p = particles[i];
        const std::uint32_t h = Hash(static_cast<std::uint32_t>(i) * 2654435761U +
                                     static_cast<std::uint32_t>(ps->seed));
        Color c = white ? kConfetti[h % 6] : ps->color;
        const float age = static_cast<float>(p.age) / life;
        c.a *= std::clamp((1.0f - age) / 0.25f, 0.0f, 1.0f);
        // The vertical offset is subtracted because screen y runs down: at a scale of 2, a
        // particle 10 units above the origin lands 20 pixels above the centre.
        const Vec2 at{centre.x + (p.position.x - origin.x) * unit,
                      centre.y - (p.position.y - origin.y) * unit};
        const float spin = static_cast<float>(h % 628) * 0.01f + static_cast<float>(p.age) * 6.0f;
        const float flip = 0.3f + 0.7f * std::fabs(std::cos(static_cast<float>(p.age) * 7.0f +
                                                            static_cast<float>(h % 100)));
        const float cs = std::cos(spin), sn = std::sin(spin);
        const Vec2 ax{cs * size * 0.5f, sn * size * 0.5f};
        // Pieces are oblong: at size 10 and flip 1 one is 10 wide and 6 tall, and flipping shrinks
        // the height.
        const Vec2 ay{-sn * size * 0.3f * flip, cs * size * 0.3f * flip};
        const Vec2 q[4] = {{at.x - ax.x - ay.x, at.y - ax.y - ay.y},
                           {at.x + ax.x - ay.x, at.y + ax.y - ay.y},
                           {at.x + ax.x + ay.x, at.y + ax.y + ay.y},
                           {at.x - ax.x + ay.x, at.y - ax.y + ay.y}};
        painter_.Quad(q, c);
        ++screenParticles_;
    }
}

void FrameBuilder::Build(Scene& scene, Vec2 screen, const ServiceScreens* screens, double now,
                         RenderFrame& out) {
    // Every list and counter is reset first, so the caller can pass in the previous frame again.
    out.screen = screen;
    out.background.clear();
    out.batches.clear();
    out.shadows.clear();
    out.shadowMap.enabled = false;
    out.particles.clear();
    out.ui.clear();
    out.counts = {};
    if (atlas_) atlas_->BeginFrame();
    painter_.Clear();
    // Flashes and the painter follow the scene's clock; `now` is passed on to the service screens
    // alone.
    const double gameTime = scene.GetClock().Time();
    painter_.SetTime(gameTime);

    Camera* camera = Camera::Main(scene);
    // Without a camera the world part is skipped, but the canvases and service screens are still
    // painted.
    out.hasCamera = camera != nullptr;
    if (camera) {
        const Vec3 eye = camera->ViewPosition();
        const Quat look = camera->ViewRotation();
        out.clearColor = camera->clearColor;
        out.cameraPosition = eye;
        float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
        out.viewProjection = ViewProjection(eye, look, camera->fieldOfView, aspect,
                                            camera->nearClip, camera->farClip);
        AddSky(*camera, out);
        out.lightDirection = settings_.lightDirection.Normalized();
        // The first active root with the configured name overrides the direction from the
        // settings. This must be settled before AddMeshes, which fits the shadow map along it.
        for (SceneObject* root : scene.Roots())
            if (root->Name() == settings_.lightObjectName && root->ActiveInHierarchy()) {
                out.lightDirection = root->GetTransform().Forward().Normalized();
                break;
            }
        AddMeshes(scene, gameTime, camera->drawOutlines, camera->drawGroupOutlines, out);
        if (!out.shadowMap.enabled) AddShadows(scene, out);
        AddParticles(scene, look, out);
        // Painted before the canvases, so these items come earlier in the shared vertex list.
        for (const WorldSpaceUi::Item& w : WorldSpaceUi::Build(scene, *camera, screen)) {
            painter_.Item(w.item, w.unitScale);
            ++out.counts.worldUiItems;
        }
    }
    // Particles under a canvas are drawn at their object's place among the canvas's elements:
    // confetti placed before the buttons flies behind their labels.
    screenParticles_ = 0;
    std::vector<ScreenParticles> pending = FindScreenParticles(scene);
    const Canvas* lastCanvas = nullptr;
    // Draws each waiting system whose turn has come and removes it, so it is painted once. For
    // confetti on a canvas with sort order 0, the first element of a canvas with order 10 makes it
    // due. Canvases of equal order are told apart by lastCanvas: a change away from the system's
    // canvas means its elements are done.
    auto drawDue = [&](const UiDrawItem* next) {
        for (auto it = pending.begin(); it != pending.end();) {
            // Due before the next element of its own canvas that follows it, or once the
            // canvases drawn after its own begin.
            const bool due = !next || (it->canvas == next->canvas
                                           ? HierarchyBefore(&it->particles->Owner(), next->object)
                                           : it->canvas == lastCanvas ||
                                                 it->canvas->sortOrder < next->canvas->sortOrder);
            if (!due) {
                ++it;
                continue;
            }
            AddScreenParticles(*it, screen);
            // erase returns the next valid position, so the loop advances without an increment and
            // the rest keep their order.
            it = pending.erase(it);
        }
    };
    for (const UiDrawItem& item : UiDrawList::Build(scene, screen)) {
        // Runs before the element is painted, so confetti due here ends up behind it.
        if (!pending.empty()) drawDue(&item);
        painter_.Item(item, UnitScale(item, screen));
        // Updated after drawDue, which needs the canvas of the previous element to notice that it
        // has ended.
        lastCanvas = item.canvas;
        ++out.counts.uiItems;
    }
    // A null element makes everything left due, such as confetti placed after the last element or
    // on a canvas that has no elements.
    drawDue(nullptr);
    out.counts.particles += screenParticles_;
    // Painted last, so the service screens lie over the rest of the UI. The vertices are copied
    // after this, or they would be missing.
    if (screens) screens->Paint(painter_, screen, now);
    out.ui = painter_.Vertices();
}

}  // namespace rb
