/*
 * Names the mesh fields, recognises primitives and computes the hit flash.
 */
#include "platform/render/MeshRenderer.hpp"

namespace rb {

void MeshRenderer::VisitFields(FieldVisitor& v) {
    v.Field("mesh", mesh);
    v.Field("size", size);
    v.Field("color", color);
}

bool MeshRenderer::IsPrimitive(const std::string& name) {
    return name == "box" || name == "sphere" || name == "capsule" || name == "cylinder";
}

float MeshRenderer::FlashAt(double now) const {
    const double age = now - flashTime_;
    // The negated test also rejects NaN. A flash at 10 gives 0.75 at 10.04.
    if (!(age >= 0) || age >= kFlashSeconds) return 0;
    return static_cast<float>(1.0 - age / kFlashSeconds);
}

}  // namespace rb
