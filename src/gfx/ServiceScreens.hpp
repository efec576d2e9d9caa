#pragma once

#include <string>

#include "platform/core/Math.hpp"
#include "platform/core/UiRect.hpp"
#include "platform/services/ServiceOverlay.hpp"

namespace rb {

class UiPainter;

/// The local services' own screens, drawn over the game: the banner strip, the consent
/// dialog, the rating dialog and the full-screen test ad (top to bottom: the ad covers
/// everything), at the places ServiceOverlay gives, which also says what a press does.
class ServiceScreens : public ServiceOverlay {
  public:
    using ServiceOverlay::ServiceOverlay;

    /// Draws what is up. `now` is the services' clock (seconds) for the ad's countdown.
    void Paint(UiPainter& painter, Vec2 screen, double now) const;
};

}  // namespace rb
