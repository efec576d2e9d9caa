#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class CameraFraming;
class Collider;
class Image;
class ParticleSystem;

/// Presentation of hits, on the object of a hit sensor's trigger: when a collider enters the
/// trigger and the hit counts, it throws sparks from the contact point, flashes the part that
/// was struck, pulses the health bar and, for a heavy hit, shakes the camera.
///
/// A hit counts when `counter` (the struck robot's health bar) is lower after the physics step
/// that reported the contact than before it: the referee's own rules decide, this component
/// only watches the bar. The contact point is taken on the trigger's sphere, towards the centre
/// of the collider that came in. A hit is heavy when the two bodies met at `heavySpeed` world
/// units per second or faster.
///
/// It reads the scene and writes only presentation state (particles, flash and pulse times, the
/// camera's view): the game's time, its physics and its rules are the same with or without it.
class HitFeedback : public ComponentOf<HitFeedback> {
  public:
    static constexpr const char* kTypeName = "HitFeedback";

    /// The bar a counted hit lowers.
    Ref<Image> counter;
    /// The effect the sparks fly from (its cone and colours; Burst at the contact point).
    Ref<ParticleSystem> sparks;
    /// The camera that shakes on heavy hits (optional).
    Ref<CameraFraming> framing;
    /// Sparks per hit; a heavy hit throws twice as many.
    int sparkCount = 18;
    /// Closing speed of a heavy hit, world units per second.
    float heavySpeed = 3.0f;
    /// Amplitude of a heavy hit's shake, world units.
    float shakeAmplitude = 0.07f;

    /// One counted hit as it was shown.
    struct Hit {
        /// World point the sparks flew from.
        Vec3 point;
        /// Closing speed of the two bodies, world units per second.
        float speed = 0;
        bool heavy = false;
        /// Game time it was shown.
        double time = 0;
    };

    /// Scene fields: every public field above by its name.
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    /// Settles the contacts of the previous step (the bar has been lowered or not by now).
    void OnPhysicsStep() override;
    /// The same for the last step of the frame, so the effect shows in the frame of the hit.
    void OnFrame() override;
    void OnTriggerEnter(Collider& other) override;

    /// The counted hits shown so far, oldest first (the last 16).
    const std::vector<Hit>& Shown() const { return shown_; }

  private:
    struct Contact {
        Vec3 point;
        float speed = 0;
        Ref<SceneObject> part;
    };
    void Settle();
    void Show(const Contact& contact);
    std::vector<Contact> pending_;
    std::vector<Hit> shown_;
    float lastFill_ = 1;
};

}  // namespace rb
