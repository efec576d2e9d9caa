#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rb {

class Joint;
class ParticleRope;
class Rigidbody;

/// The physical side of a ParticleRope: a chain of small rigid links that hangs from its object
/// and tears when the rope's tear resistance is 0.
///
/// When the component is created it builds the chain as children of its object, named
/// "RopeLink0", "RopeLink1", ...: `rope`'s particleCount links (1 to kMaxLinks) share the rope's
/// length (in the object's local units, so world units on an unscaled object; a length that is
/// not above 0 reads as 2), from the object's origin down its local -y axis. Each link is a dynamic
/// Rigidbody of `linkMass` kilograms with a SphereCollider; a Joint pins the first link to the
/// world at the object's origin, a Joint joins each further link to the one above it, and, when
/// `load` is set, a Joint on the last link holds `load` where it hangs when the chain is built
/// (place it just below the rope's end). The joints swing freely (their motors only damp).
/// A copy of an object that already carries its links (Scene::Clone) adopts the copied links
/// instead of building a second chain.
///
/// Tearing: at every physics step, before the world steps, a chain whose rope reads a tear
/// resistance of 0 (see ParticleRope::TearResistance) loses the joint at `tearLink`: what hangs
/// below falls. A torn chain stays torn whatever the multiplier does later; while the multiplier
/// is above 0 the links hold any load (stretching a little under a heavy one: the solver's joints
/// give slightly, about 10 % of the length for a load five times a link's mass).
class RopeChain : public ComponentOf<RopeChain> {
  public:
    static constexpr const char* kTypeName = "RopeChain";
    /// Most links a chain builds; a larger particleCount is taken as this.
    static constexpr int kMaxLinks = 64;

    /// The rope whose length, link count and tear resistance drive the chain; when not set, the
    /// ParticleRope on this object (without one the chain builds nothing).
    Ref<ParticleRope> rope;
    /// Optional body hung below the last link.
    Ref<Rigidbody> load;
    /// Mass of each link in kilograms (values not above 0, or not numbers, read as 0.05).
    float linkMass = 0.05f;
    /// Radius of each link's sphere collider in the object's units, at most 0.45 of a link's length
    /// so links never touch their neighbours' neighbours (values not above 0 read as 0.05).
    float linkRadius = 0.05f;
    /// Which joint tears, counted from the top: 0 pins the chain to its object, i (1 to links-1)
    /// joins link i to link i-1, links joins the load. -1 (default), or any value out of range:
    /// the middle joint.
    int tearLink = -1;

    RopeChain() = default;
    /// A copy keeps the settings, not the links (it finds or builds its own when created).
    RopeChain(const RopeChain& other);

    /// Scene fields: "rope", "load", "linkMass", "linkRadius", "tearLink".
    void VisitFields(FieldVisitor& v) override;
    /// Builds the chain (or adopts copied links).
    void OnCreate() override;
    /// Tears the chain once the rope's tear resistance is 0.
    void OnPhysicsStep() override;

    /// Links built, top first.
    std::size_t LinkCount() const { return links_.size(); }
    /// Link i's body, or nullptr (out of range, or destroyed).
    Rigidbody* Link(std::size_t i) const;
    /// Joints of the chain, top first (the load's joint last); as many as links, plus one with a
    /// load.
    std::size_t JointCount() const { return joints_.size(); }
    /// Joint i, or nullptr (out of range, or destroyed).
    Joint* JointAt(std::size_t i) const;
    /// The joint index that tears (tearLink resolved against JointCount()).
    std::size_t TearIndex() const;
    /// True once the chain tore.
    bool IsTorn() const { return torn_; }

  private:
    ParticleRope* Rope() const;
    bool Adopt();
    void Build();
    void Tear();

    std::vector<Ref<Rigidbody>> links_;
    std::vector<Ref<Joint>> joints_;
    bool torn_ = false;
};

}  // namespace rb
