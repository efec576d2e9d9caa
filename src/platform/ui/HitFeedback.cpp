/*
 * Holds trigger contacts back until the watched bar shows whether they cost anything, then plays
 * the effects. OnTriggerEnter only queues; the next Settle, from a physics step or a frame,
 * compares the fill with the last one seen and shows the whole queue or drops it. The baseline
 * then moves to the current fill, so one drop is counted once.
 */
#include "platform/ui/HitFeedback.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/CameraFraming.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"

namespace rb {
namespace {

constexpr std::size_t kShownKept = 16;

Vec3 CentreOf(const Collider& c) {
    return c.GetTransform().LocalToWorld().TransformPoint(c.Center());
}

Vec3 VelocityOf(const Collider& c) {
    // A collider without a body counts as standing still.
    const Rigidbody* body = c.AttachedRigidbody();
    return body ? body->Velocity() : Vec3{};
}

// The renderer of a struck part: on the collider's object, else the nearest above it.
MeshRenderer* RendererOf(SceneObject* o) {
    for (; o; o = o->Parent())
        if (MeshRenderer* mr = o->GetComponent<MeshRenderer>()) return mr;
    return nullptr;
}

}  // namespace

void HitFeedback::VisitFields(FieldVisitor& v) {
    v.Field("counter", counter, FieldRule{.required = true});
    v.Field("sparks", sparks);
    v.Field("framing", framing);
    v.Field("sparkCount", sparkCount);
    v.Field("heavySpeed", heavySpeed);
    v.Field("shakeAmplitude", shakeAmplitude);
}

// Starts afresh: contacts left from before are dropped, and a fill that changed while disabled is
// not mistaken for a hit.
void HitFeedback::OnEnable() {
    pending_.clear();
    if (const Image* bar = counter.Get()) lastFill_ = bar->FillAmount();
}

void HitFeedback::OnPhysicsStep() {
    Settle();
}

void HitFeedback::OnFrame() {
    Settle();
}

void HitFeedback::OnTriggerEnter(Collider& other) {
    const Collider* mine = GetComponent<Collider>();
    const Vec3 centre = mine ? CentreOf(*mine) : GetTransform().Position();
    float radius = 0;
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(mine)) {
        const Vec3 s = sphere->GetTransform().LossyScale();
        // The largest axis scale sets the world radius, with mirrored axes taken as positive:
        // radius 0.5 at scale (1, -3, 2) gives 1.5.
        radius = sphere->Radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    }
    const Vec3 towards = CentreOf(other) - centre;
    const float distance = towards.Length();
    Contact c;
    // With radius 1 and the other centre 4 units away, the point lies 1 unit out; at 0.5 units it
    // is the other centre itself. Nearly coincident centres use the trigger's centre, which avoids
    // dividing by zero. Without a sphere the radius is 0, giving the centre too.
    c.point =
        distance > 1e-5f ? centre + towards * (std::min(radius, distance) / distance) : centre;
    // Length of the relative velocity, sideways motion included: two bodies meeting head-on at 2
    // each give 4.
    c.speed = ((mine ? VelocityOf(*mine) : Vec3{}) - VelocityOf(other)).Length();
    c.part = &other.Owner();
    if (std::isfinite(c.point.x + c.point.y + c.point.z)) pending_.push_back(c);
}

void HitFeedback::Settle() {
    const Image* bar = counter.Get();
    if (!bar) {
        pending_.clear();
        return;
    }
    const float fill = bar->FillAmount();
    // The bar cannot tell which contact lowered it, so one drop shows every queued contact.
    if (!pending_.empty() && fill < lastFill_)
        for (const Contact& c : pending_) Show(c);
    pending_.clear();
    lastFill_ = fill;
}

void HitFeedback::Show(const Contact& c) {
    const double now = GetScene().GetClock().Time();
    const bool heavy = std::isfinite(c.speed) && c.speed >= heavySpeed;
    if (ParticleSystem* p = sparks.Get()) p->Burst(c.point, heavy ? sparkCount * 2 : sparkCount);
    // RendererOf accepts null, so a part that no longer exists simply gets no flash.
    if (MeshRenderer* mr = RendererOf(c.part.Get())) mr->Flash(now);
    if (Image* bar = counter.Get()) bar->Pulse(now);
    if (heavy)
        if (CameraFraming* f = framing.Get()) f->Shake(shakeAmplitude);
    shown_.push_back({c.point, c.speed, heavy, now});
    // One hit is added per call, so removing the single oldest is enough to keep the limit.
    if (shown_.size() > kShownKept) shown_.erase(shown_.begin());
}

}  // namespace rb
