#include "gfx/MeshLibrary.hpp"

#include <algorithm>
#include <cmath>

#include "gfx/PartMesh.hpp"
#include "gfx/PrimitiveMesh.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace rb {
namespace {

MeshData Make(const std::string& shape, Vec3 size) {
    return PartMesh::Has(shape) ? PartMesh::Build(shape, size)
                                : PrimitiveMesh::ForRenderer(shape, size);
}

long Millimetres(float v) {
    if (!std::isfinite(v)) return 1000;
    return std::lround(std::fmax(v, 0.001f) * 1000.0f);
}

constexpr int kCasterSegments = 8;

/// The shadow map's stand-in for a shape (see AcquireShadowCaster); empty when the shape is
/// its own stand-in.
bool CasterStandIn(const std::string& shape, Vec3 s, MeshData& out) {
    if (shape == "sphere") {
        out = PrimitiveMesh::Sphere(s.x, kCasterSegments, 4);
    } else if (shape == "capsule") {
        out = PrimitiveMesh::Capsule(s.x, s.y, kCasterSegments, 2);
    } else if (shape == "cylinder") {
        out = PrimitiveMesh::Cylinder(s.x, s.y, 0, kCasterSegments);
    } else if (shape == "turbine" || shape == "spring") {
        out = PrimitiveMesh::Cylinder(std::max(s.x, s.z), s.y, 0, kCasterSegments);
    } else if (PartMesh::HasCoarse(shape)) {
        out = PartMesh::BuildCoarse(shape, s);
    } else if (shape == "roller") {
        // A wheel turning about x: the cylinder's axis turned from y to x.
        out = PrimitiveMesh::Cylinder(std::max(s.y, s.z), s.x, 0, kCasterSegments);
        for (MeshVertex& v : out.vertices)
            for (Vec3* p : {&v.position, &v.normal, &v.smoothNormal}) *p = {p->y, -p->x, p->z};
    } else {
        return false;
    }
    return true;
}

}  // namespace

MeshLibrary::Entry MeshLibrary::AcquireShadowCaster(Entry visible, const std::string& name,
                                                    Vec3 size) {
    // A shared unit mesh scaled by the caller stays as it is.
    if (visible.scale.x != 1 || visible.scale.y != 1 || visible.scale.z != 1) return visible;
    const auto at = static_cast<std::size_t>(visible.id);
    if (at < casterOf_.size() && casterOf_[at] >= 0) return {casterOf_[at], {1, 1, 1}};
    const std::string shape = MeshRenderer::IsPrimitive(name) || PartMesh::Has(name) ? name : "box";
    const Vec3 rounded{static_cast<float>(Millimetres(size.x)) / 1000.0f,
                       static_cast<float>(Millimetres(size.y)) / 1000.0f,
                       static_cast<float>(Millimetres(size.z)) / 1000.0f};
    if (shape == "box") {
        // Every box casts as one shared sharp unit box scaled to it: one draw for all of them,
        // and a quarter of the bevelled box's corners (the bevels do not show in a soft shadow).
        if (sharpUnitBox_ < 0 && meshes_.size() < kMaxMeshes)
            sharpUnitBox_ = Add(PrimitiveMesh::Box({1, 1, 1}, 0));
        return sharpUnitBox_ >= 0 ? Entry{sharpUnitBox_, rounded} : visible;
    }
    MeshData standIn;
    const int id = meshes_.size() < kMaxMeshes && CasterStandIn(shape, rounded, standIn)
                       ? Add(std::move(standIn))
                       : visible.id;
    if (casterOf_.size() <= at) casterOf_.resize(at + 1, -1);
    casterOf_[at] = id;
    return {id, {1, 1, 1}};
}

int MeshLibrary::Add(MeshData mesh) {
    meshes_.push_back(std::move(mesh));
    return static_cast<int>(meshes_.size() - 1);
}

MeshLibrary::Entry MeshLibrary::Acquire(const std::string& name, Vec3 size) {
    std::string shape = name;
    if (!MeshRenderer::IsPrimitive(name) && !PartMesh::Has(name)) {
        if (reported_.size() < 64 && reported_.insert(name).second)
            Log::Error("renderer: mesh \"" + name +
                       "\" is not a primitive or a part model; drawn as a box");
        shape = "box";
    }
    long mx = Millimetres(size.x), my = Millimetres(size.y), mz = Millimetres(size.z);
    std::string key =
        shape + "|" + std::to_string(mx) + "|" + std::to_string(my) + "|" + std::to_string(mz);
    if (auto it = byKey_.find(key); it != byKey_.end()) return {it->second, {1, 1, 1}};
    Vec3 rounded{static_cast<float>(mx) / 1000.0f, static_cast<float>(my) / 1000.0f,
                 static_cast<float>(mz) / 1000.0f};
    if (meshes_.size() >= kMaxMeshes) {
        // Too many sizes: one unit mesh per shape, scaled by the caller.
        std::string unitKey = shape + "|unit";
        auto it = byKey_.find(unitKey);
        int id = it != byKey_.end() ? it->second : (byKey_[unitKey] = Add(Make(shape, {1, 1, 1})));
        Vec3 scale = rounded;
        if (shape == "sphere") scale = {rounded.x, rounded.x, rounded.x};
        if (shape == "capsule" || shape == "cylinder") scale = {rounded.x, rounded.y, rounded.x};
        return {id, scale};
    }
    int id = Add(Make(shape, rounded));
    byKey_[key] = id;
    return {id, {1, 1, 1}};
}

}  // namespace rb
