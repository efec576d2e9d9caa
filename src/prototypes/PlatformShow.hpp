#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Animator;
class FluidEmitter;
class Rigidbody;

/// Taps reveal platforms, fill them with fluid and break them apart.
class PlatformShow : public ComponentOf<PlatformShow> {
  public:
    static constexpr const char* kTypeName = "PlatformShow";

    /// The bodies released from the sixth tap on.
    std::vector<Ref<Rigidbody>> rbs;
    /// The animator fired with "trig".
    Ref<Animator> anim;
    /// The fluid emitter sped up at the fifth tap.
    Ref<FluidEmitter> obi;
    /// Taps so far.
    int click = 0;

    /// Lists the fields a scene file may set.
    void VisitFields(FieldVisitor& v) override;
    /// Handles a tap.
    void OnFrame() override;
    /// Writes "Click" to the log.
    void OnPointerDrag(const PointerEvent& event) override;
    /// Writes "Click" to the log.
    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace rb
