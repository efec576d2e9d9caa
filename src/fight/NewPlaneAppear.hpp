#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Moves the newest-item label onto the newest pressable card of its row.
class NewPlaneAppear : public ComponentOf<NewPlaneAppear> {
  public:
    static constexpr const char* kTypeName = "NewPlaneAppear";

    /// The label that marks the newest item.
    Ref<SceneObject> _newText;

    /// Places the label; run as a delayed call.
    void PlanePlace();

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Schedules `PlanePlace` after 0.01 s.
    void OnEnable() override;
};

}  // namespace rb
