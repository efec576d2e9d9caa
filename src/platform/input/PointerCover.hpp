#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/UiRect.hpp"

namespace rb {

/// Something drawn over the whole game that a press meets before the game does: the services'
/// own screens (a full-screen ad, a dialog, a banner). Input asks its cover about every press
/// before the game sees it (see Input::SetCover).
class PointerCover {
  public:
    /// A control a person sees on the cover: its caption and where it is, in pixels.
    struct Control {
        std::string caption;
        UiRect rect;
    };

    virtual ~PointerCover() = default;

    /// A press at point (pixels, origin top left) on a screen of `screen` pixels: true when the
    /// cover takes it; a control under the point acts at once.
    virtual bool TakePress(Vec2 point, Vec2 screen) = 0;
    /// True when a press at point would be taken by the cover (nothing acts).
    virtual bool Covers(Vec2 point, Vec2 screen) const = 0;
    /// The controls on the cover now, topmost first; empty when nothing is up.
    virtual std::vector<Control> Controls(Vec2 screen) const = 0;
};

}  // namespace rb
