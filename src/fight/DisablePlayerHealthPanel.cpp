#include "fight/DisablePlayerHealthPanel.hpp"

#include "platform/core/Scene.hpp"

namespace rb {

void DisablePlayerHealthPanel::VisitFields(FieldVisitor& v) {
    v.Field("playerHealtPanel", playerHealtPanel, FieldRule{.required = true});
    v.Field("isTowerLevel", isTowerLevel);
}

void DisablePlayerHealthPanel::OnEnable() {
    playerHealtPanel->SetActive(false);
}

void DisablePlayerHealthPanel::OnDisable() {
    // While the scene is torn down nothing is shown again.
    if (!isTowerLevel && !GetScene().IsTearingDown())
        if (SceneObject* panel = playerHealtPanel.Get()) panel->SetActive(true);
    isTowerLevel = false;
}

}  // namespace rb
