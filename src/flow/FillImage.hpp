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

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Sets the target fill and decides which buttons show.
    void OnEnable() override;
    /// Raises the fill towards `endCount`; shows the full mark at 1.
    void OnFrame() override;
};

}  // namespace rb
