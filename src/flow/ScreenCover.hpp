#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Canvas;

/// Makes its object a screen of its own: while it is shown, the canvases in `covered` are
/// neither drawn nor reached by a press. Only their Canvas part is switched off, so the
/// behaviours on those screens keep running and their own shown/hidden state is untouched;
/// each canvas gets back the on/off state it had when the cover came up.
class ScreenCover : public ComponentOf<ScreenCover> {
  public:
    static constexpr const char* kTypeName = "ScreenCover";

    /// The canvases this screen hides while it is up.
    std::vector<Ref<Canvas>> covered;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Switches the covered canvases off.
    void OnEnable() override;
    /// Gives the covered canvases back the state they had.
    void OnDisable() override;

  private:
    // The covered canvases switched off by this cover, to switch back on.
    std::vector<Ref<Canvas>> hidden_;
};

}  // namespace rb
