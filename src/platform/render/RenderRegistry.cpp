/*
 * Fills the component registry with the render classes that scene files may name, and with the
 * operations a click binding may call on them. Each class goes in before its operations, because
 * ComponentRegistry throws std::logic_error for an operation of a class it does not know yet. The
 * strings given here are the names that bindings have to spell.
 */
#include "platform/render/RenderRegistry.hpp"

#include "platform/render/Camera.hpp"
#include "platform/render/CameraFraming.hpp"
#include "platform/render/FluidEmitter.hpp"
#include "platform/render/GroupOutline.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Outline.hpp"
#include "platform/render/ParticleRope.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RopeChain.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {
namespace {

template <class T>
void AddRenderClass(ComponentRegistry& registry) {
    registry.Add<T>();
    registry.AddOperation<T, bool>("SetEnabled", &T::SetEnabled);
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
    AddRenderClass<Camera>(registry);
    AddRenderClass<MeshRenderer>(registry);
    AddRenderClass<Outline>(registry);
    AddRenderClass<GroupOutline>(registry);
    AddRenderClass<ParticleSystem>(registry);
    AddRenderClass<ParticleRope>(registry);
    AddRenderClass<FluidEmitter>(registry);
    AddRenderClass<CameraFraming>(registry);
    // RopeChain bypasses AddRenderClass, so a scene file can create it but a binding finds no
    // operation on it, not even SetEnabled.
    registry.Add<RopeChain>();

    registry.AddOperation<ParticleSystem>("Play", &ParticleSystem::Play);
    registry.AddOperation<ParticleSystem>("Stop", &ParticleSystem::Stop);
    registry.AddOperation<ParticleSystem>("Clear", &ParticleSystem::Clear);
    registry.AddOperation<FluidEmitter, float>("SetEmissionSpeed", &FluidEmitter::SetEmissionSpeed);
    registry.AddOperation<ParticleRope, float>("SetTearResistanceMultiplier",
                                               &ParticleRope::SetTearResistanceMultiplier);
}

}  // namespace rb
