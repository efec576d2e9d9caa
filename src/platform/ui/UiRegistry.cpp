/*
 * Tells the component registry which UI classes exist and which of their methods can be called by
 * name.
 */
#include "platform/ui/UiRegistry.hpp"

#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/HitFeedback.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/PhysicsPicker.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextBackdrop.hpp"

namespace rb {
namespace {

// The bool after T is the type of the operation's argument; the operation is bound to the class's
// own SetEnabled.
template <class T>
void AddWithEnable(ComponentRegistry& registry) {
    registry.Add<T>();
    registry.AddOperation<T, bool>("SetEnabled", &T::SetEnabled);
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
    AddWithEnable<Canvas>(registry);
    AddWithEnable<RectLayout>(registry);
    AddWithEnable<Image>(registry);
    AddWithEnable<Text>(registry);
    AddWithEnable<Button>(registry);
    AddWithEnable<Joystick>(registry);
    // Added without the "SetEnabled" operation, unlike the classes around it.
    registry.Add<PhysicsPicker>();
    AddWithEnable<HitFeedback>(registry);
    AddWithEnable<TextBackdrop>(registry);

    // Bindings refer to operations by these strings, so renaming one breaks the scenes that use
    // it. Click is the one operation here without an argument.
    registry.AddOperation<Button, bool>("SetInteractable", &Button::SetInteractable);
    registry.AddOperation<Button>("Click", &Button::Click);
    registry.AddOperation<Image, float>("SetFillAmount", &Image::SetFillAmount);
    registry.AddOperation<Image, std::string>("SetSprite", &Image::SetSprite);
    registry.AddOperation<Text, std::string>("SetText", &Text::SetText);
}

}  // namespace rb
