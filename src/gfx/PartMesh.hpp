#pragma once

#include <string>

#include "gfx/MeshData.hpp"

namespace rb {

/// Procedural models of the part kinds a robot wears, each built from primitives to fill a box
/// of the given size centred on the origin (y is the part's long axis, the end at +y sits at
/// the limb): "chainsaw" (motor block and a toothed bar), "saber" (hilt, guard and a long
/// blade), "hammer" (handle and a heavy head at -y), "turbine" (a jet: intake ring, body and a
/// flared nozzle at -y), "roller" (a wheel turning about x, with its hub) and "spring" (a coil
/// between two end plates).
class PartMesh {
  public:
    /// True for the names above.
    static bool Has(const std::string& name);
    /// The model for one of those names fitted to size (each side at least 0.001); a box for any
    /// other name.
    static MeshData Build(const std::string& name, Vec3 size);
    /// True for the models BuildCoarse makes a coarse copy of: chainsaw, saber and hammer.
    static bool HasCoarse(const std::string& name);
    /// The same model as Build, as the key light's shadow map needs it: the same pieces in the
    /// same places, with sharp edges, 8 sides round and without the chainsaw's teeth. Build's
    /// model for the other names.
    static MeshData BuildCoarse(const std::string& name, Vec3 size);
};

}  // namespace rb
