#include "platform/ui/UiRegistry.hpp"

#include "platform/render/Camera.hpp"
#include "platform/render/CameraFraming.hpp"
#include "platform/render/FluidEmitter.hpp"
#include "platform/render/HitFeedback.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Outline.hpp"
#include "platform/render/ParticleRope.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/TextBackdrop.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Joystick.hpp"
#include "platform/ui/RectLayout.hpp"
#include "platform/ui/Text.hpp"

namespace rb {
namespace {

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
    AddWithEnable<Camera>(registry);
    AddWithEnable<MeshRenderer>(registry);
    AddWithEnable<Outline>(registry);
    AddWithEnable<ParticleSystem>(registry);
    AddWithEnable<ParticleRope>(registry);
    AddWithEnable<FluidEmitter>(registry);
    AddWithEnable<CameraFraming>(registry);
    AddWithEnable<HitFeedback>(registry);
    AddWithEnable<TextBackdrop>(registry);

    registry.AddOperation<Button, bool>("SetInteractable", &Button::SetInteractable);
    registry.AddOperation<Button>("Click", &Button::Click);
    registry.AddOperation<Image, float>("SetFillAmount", &Image::SetFillAmount);
    registry.AddOperation<Image, std::string>("SetSprite", &Image::SetSprite);
    registry.AddOperation<Text, std::string>("SetText", &Text::SetText);
    registry.AddOperation<ParticleSystem>("Play", &ParticleSystem::Play);
    registry.AddOperation<ParticleSystem>("Stop", &ParticleSystem::Stop);
    registry.AddOperation<ParticleSystem>("Clear", &ParticleSystem::Clear);
    registry.AddOperation<FluidEmitter, float>("SetEmissionSpeed", &FluidEmitter::SetEmissionSpeed);
    registry.AddOperation<ParticleRope, float>("SetTearResistanceMultiplier",
                                               &ParticleRope::SetTearResistanceMultiplier);
}

}  // namespace rb
