#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Outlines a set of objects whenever it is enabled.
class EnableSabers : public ComponentOf<EnableSabers> {
  public:
    static constexpr const char* kTypeName = "EnableSabers";

    /// Objects with an outline effect.
    std::vector<Ref<SceneObject>> sabers;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Switches every outline on.
    void OnEnable() override;
};

}  // namespace rb
