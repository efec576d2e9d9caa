#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Image;

/// Keeps a health bar floating above its robot and refills it for a new fight.
class HealthPanels : public ComponentOf<HealthPanels> {
  public:
    static constexpr const char* kTypeName = "HealthPanels";

    /// The object the panel floats above.
    Ref<SceneObject> obj;
    /// The bar image (first child of the first child), looked up at start.
    Ref<Image> health;

    /// Refills the bar, ignoring any failure.
    void HealtRestart();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Looks up `health`.
    void OnStart() override;
    /// Stands 3 units above `obj`.
    void OnFrame() override;
};

}  // namespace rb
