#pragma once

namespace rb {

/// Whether the punch-style offers may show. The assembly screen (`PartsFlick`, above the ads)
/// carries it; `PunchesElementsEnable` finds it in the scene (`Scene::Find`) without knowing the
/// assembly screen.
struct PunchOfferPermission {
    /// Permission for the punch-style offer panel; cleared when the screen closes.
    bool isCanShowGetPunchPanel = false;
};

}  // namespace rb
