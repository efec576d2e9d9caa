/*
 * Builds a rope out of rigid links held by physics joints, and lets it break at one joint.
 * OnCreate fills links_ and joints_ either from child objects that already exist or by creating
 * them; lookups and the tear then work by index on these lists, ordered top first. Each physics
 * step reads the rope's tear resistance until the chain tears, and torn_ makes that final.
 */
#include "platform/render/RopeChain.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Scene.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/ParticleRope.hpp"

namespace rb {
namespace {

constexpr const char* kLinkPrefix = "RopeLink";
// Each joint's motors hold still with at most this torque per kilogram of link: enough to calm
// the swing, far too little to hold a bend.
constexpr float kDampingPerKg = 0.02f;

// Zero, negative, infinite and NaN settings give the fallback, so Build works with a finite
// length, mass and radius above 0.
float Positive(float v, float fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}

std::string LinkName(std::size_t i) {
    return kLinkPrefix + std::to_string(i);
}

}  // namespace

RopeChain::RopeChain(const RopeChain& other)
    : ComponentOf<RopeChain>(other),
      rope(other.rope),
      load(other.load),
      linkMass(other.linkMass),
      linkRadius(other.linkRadius),
      tearLink(other.tearLink) {}

void RopeChain::VisitFields(FieldVisitor& v) {
    v.Field("rope", rope);
    v.Field("load", load);
    v.Field("linkMass", linkMass);
    v.Field("linkRadius", linkRadius);
    v.Field("tearLink", tearLink);
}

ParticleRope* RopeChain::Rope() const {
    if (ParticleRope* r = rope.Get()) return r;
    return GetComponent<ParticleRope>();
}

void RopeChain::OnCreate() {
    if (!Adopt()) Build();
}

// Walks the numbered children until a name is missing or a child has no Rigidbody. Tear leaves its
// trace on the objects as a disabled joint, so finding one restores torn_.
bool RopeChain::Adopt() {
    SceneObject* first = Owner().FindChild(LinkName(0));
    if (!first) return false;
    for (std::size_t i = 0;; ++i) {
        SceneObject* link = Owner().FindChild(LinkName(i));
        Rigidbody* body = link ? link->GetComponent<Rigidbody>() : nullptr;
        if (!body) break;
        links_.push_back(body);
        for (Joint* j : link->GetComponents<Joint>()) {
            joints_.push_back(j);
            if (!j->Enabled()) torn_ = true;
        }
    }
    return true;
}

void RopeChain::Build() {
    ParticleRope* r = Rope();
    if (!r) return;
    const int count = std::clamp(r->particleCount, 1, kMaxLinks);
    const float length = Positive(r->length, 2.0f);
    const float step = length / static_cast<float>(count);
    const float mass = Positive(linkMass, 0.05f);
    // A length of 2 with 10 links gives a step of 0.2, link centres at y -0.1, -0.3, ... and a
    // radius of at most 0.09.
    const float radius = std::min(Positive(linkRadius, 0.05f), 0.45f * step);

    Scene& scene = GetScene();
    Rigidbody* above = nullptr;
    for (int i = 0; i < count; ++i) {
        SceneObject& link = scene.CreateObject(LinkName(static_cast<std::size_t>(i)), &Owner());
        link.GetTransform().SetLocalPosition({0, -(static_cast<float>(i) + 0.5f) * step, 0});

        auto body = std::make_unique<Rigidbody>();
        body->SetMass(mass);
        body->SetAngularDrag(0.5f);
        Rigidbody& added = static_cast<Rigidbody&>(link.AddComponent(std::move(body)));
        auto sphere = std::make_unique<SphereCollider>();
        sphere->SetRadius(radius);
        link.AddComponent(std::move(sphere));

        auto joint = std::make_unique<Joint>();
        // The anchor is the link's top end, half a step above its centre: with a step of 0.2, link
        // 0 is held at y 0 and link 1 at y -0.2.
        joint->SetAnchor({0, 0.5f * step, 0});
        joint->SetConnectedBody(above);
        joint->SetMotorSpeed(0);
        joint->SetMotorStrength(kDampingPerKg * mass);
        joints_.push_back(&static_cast<Joint&>(link.AddComponent(std::move(joint))));

        links_.push_back(&added);
        above = &added;
    }
    // links_ is not empty here because count is at least 1. This joint is added last, which gives
    // the load the highest joint index.
    if (Rigidbody* hung = load.Get()) {
        auto joint = std::make_unique<Joint>();
        joint->SetAnchor({0, -0.5f * step, 0});
        joint->SetConnectedBody(hung);
        joint->SetMotorSpeed(0);
        joint->SetMotorStrength(kDampingPerKg * mass);
        joints_.push_back(
            &static_cast<Joint&>(links_.back()->Owner().AddComponent(std::move(joint))));
    }
}

void RopeChain::OnPhysicsStep() {
    if (torn_) return;
    ParticleRope* r = Rope();
    if (r && r->TearResistance() <= 0.0f) Tear();
}

// The sign is tested before the cast, as -1 would become a huge index. With 5 joints, a tearLink
// of -1 or 5 gives 2; with no joints the result is 0, for which JointAt returns nullptr.
std::size_t RopeChain::TearIndex() const {
    if (tearLink >= 0 && static_cast<std::size_t>(tearLink) < joints_.size())
        return static_cast<std::size_t>(tearLink);
    return joints_.size() / 2;
}

void RopeChain::Tear() {
    torn_ = true;
    if (Joint* j = JointAt(TearIndex())) j->SetEnabled(false);
}

Rigidbody* RopeChain::Link(std::size_t i) const {
    return i < links_.size() ? links_[i].Get() : nullptr;
}

Joint* RopeChain::JointAt(std::size_t i) const {
    return i < joints_.size() ? joints_[i].Get() : nullptr;
}

}  // namespace rb
