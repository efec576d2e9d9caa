/*
 * Keeps one list of weak entries per effect kind and steps the active ones each late frame,
 * particle systems before fluid emitters. Effects add and remove themselves, and a removal also
 * sweeps out entries whose object is gone.
 */
#include "platform/render/ParticleSimulator.hpp"

#include <algorithm>

#include "platform/render/FluidEmitter.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace rb {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <class T>
void RemoveAndPrune(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.Get() == &item; });
}

}  // namespace

void ParticleSimulator::Add(ParticleSystem& s) {
    AddOnce(systems_, s);
}
void ParticleSimulator::Remove(ParticleSystem& s) {
    RemoveAndPrune(systems_, s);
}
void ParticleSimulator::Add(FluidEmitter& e) {
    AddOnce(emitters_, e);
}
void ParticleSimulator::Remove(FluidEmitter& e) {
    RemoveAndPrune(emitters_, e);
}

void ParticleSimulator::LateFrame(Scene&, double dt) {
    // Walks a copy, so an effect that registers or unregisters during a step cannot invalidate the
    // loop; Get is checked for entries that died meanwhile.
    for (auto systems = systems_; auto& r : systems)
        if (ParticleSystem* s = r.Get(); s && s->IsActiveAndEnabled()) s->Simulate(dt);
    for (auto emitters = emitters_; auto& r : emitters)
        if (FluidEmitter* e = r.Get(); e && e->IsActiveAndEnabled()) e->Simulate(dt);
}

}  // namespace rb
