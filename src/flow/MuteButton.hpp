#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Image;
class Text;

/// The sound switch: a click on the button of its object turns the game's sound off or back on
/// and keeps the choice in the store ("Muted", 1 while off), so it holds across sessions. The
/// caption and colour show the current choice.
class MuteButton : public ComponentOf<MuteButton> {
  public:
    static constexpr const char* kTypeName = "MuteButton";

    /// The caption saying whether the sound is on.
    Ref<Text> caption;
    /// The button's face, coloured by the choice.
    Ref<Image> face;
    /// Face colours with the sound on and off.
    Color onColor{0.2f, 0.55f, 0.95f, 1.0f};
    Color offColor{0.45f, 0.47f, 0.52f, 1.0f};

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Listens to the button's clicks.
    void OnCreate() override;
    /// Applies the stored choice and shows it.
    void OnEnable() override;
    /// Turns the sound off when on and on when off, stores the choice and shows it.
    void Toggle();

  private:
    void Show(bool muted);
};

}  // namespace rb
