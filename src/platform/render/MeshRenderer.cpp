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

}  // namespace rb
