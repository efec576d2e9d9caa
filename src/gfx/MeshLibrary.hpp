#pragma once

#include <cstddef>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/MeshData.hpp"

namespace rb {

/// The meshes the renderer has built, one per primitive or part model name and size (sizes rounded
/// to a millimetre), each with a stable id for the GPU side to mirror. Meshes are never freed while
/// the library lives; past kMaxMeshes new sizes share a unit mesh that the caller scales.
class MeshLibrary {
  public:
    /// Most distinct meshes kept.
    static constexpr std::size_t kMaxMeshes = 2048;

    /// A mesh to draw and the extra scale to apply to it (1 except for the shared unit mesh).
    struct Entry {
        int id = 0;
        Vec3 scale{1, 1, 1};
    };

    /// The mesh for a MeshRenderer's `mesh` name and `size`, built on first use. A name that is
    /// is neither a primitive nor a part model (PartMesh) is drawn as a box and reported once.
    Entry Acquire(const std::string& name, Vec3 size);
    /// A coarse stand-in of the same mesh for the key light's shadow map, where only the
    /// outline seen along the light counts: the round primitives with 8 segments, the round
    /// part models (turbine, spring, and the roller's wheel about x) as an 8-sided cylinder
    /// filling their box; the other part models and boxes as they are.
    /// `visible` is what Acquire gave for the same name and size; the answer is kept per mesh.
    Entry AcquireShadowCaster(Entry visible, const std::string& name, Vec3 size);
    /// The mesh with an id returned by Acquire; valid while the library lives.
    const MeshData& Get(int id) const { return meshes_[static_cast<std::size_t>(id)]; }
    /// Meshes built so far; ids run from 0 to Count() - 1.
    std::size_t Count() const { return meshes_.size(); }

  private:
    int Add(MeshData mesh);
    std::deque<MeshData> meshes_;
    std::unordered_map<std::string, int> byKey_;
    std::set<std::string> reported_;
    /// The sharp unit box every box casts as, -1 until first asked for.
    int sharpUnitBox_ = -1;
    /// The shadow stand-in of each mesh id, -1 while not asked for.
    std::vector<int> casterOf_;
};

}  // namespace rb
