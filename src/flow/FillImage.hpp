#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Image;
class WinElements;

/// The unlock meter: fills by about a third per showing and unlocks the next meter item when full.
class FillImage : public ComponentOf<FillImage> {
  public:
    static constexpr const char* kTypeName = "FillImage";

    /// The meter's current fill; starts at its scene value and persists between showings.
    float temp = 0.0f;
    /// The fill the current showing aims at: 0.34, 0.68 or 1.02.
    float endCount = 0.0f;
    /// The filling image (child 1), taken at each enabling.
    Ref<Image> image;
    /// The scene's end screen, looked up at each enabling.
    Ref<WinElements> _winElem;
    /// A caption shown while this showing leaves the meter short of full (its place is the unlock
    /// caption's, which comes up when the meter fills); optional.
    Ref<SceneObject> nextCaption;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Hides the full mark, shows `temp` on the image, aims at the next third ("FillLevel") and
    /// writes "End count: " with it; on a full fill counts one more "TempObject" and shows the
    /// unlock caption and the get button, otherwise `nextCaption` and the next button.
    void OnEnable() override;
    /// Raises `temp` by the frame's game time while below `endCount` (one bar per second);
    /// shows the full mark once the image reads exactly 1.
    void OnFrame() override;
};

}  // namespace rb
