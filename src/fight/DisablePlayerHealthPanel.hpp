#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

/// Hides the player's health bar while its object is shown.
class DisablePlayerHealthPanel : public ComponentOf<DisablePlayerHealthPanel> {
  public:
    static constexpr const char* kTypeName = "DisablePlayerHealthPanel";

    /// The player's health panel.
    Ref<SceneObject> playerHealtPanel;
    /// Set when a tower level begins; keeps the panel hidden once.
    bool isTowerLevel = false;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Hides the panel.
    void OnEnable() override;
    /// Shows the panel unless on a tower level; clears `isTowerLevel`.
    void OnDisable() override;
};

}  // namespace rb
