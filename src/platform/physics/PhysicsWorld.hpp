#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/PhysicsTypes.hpp"

class btDiscreteDynamicsWorld;

namespace rb {

class Collider;
class Joint;
class Rigidbody;

/// The rigid-body world of one scene (Bullet inside). Created by `scene.System<PhysicsWorld>()`
/// the first time a physics component is enabled; lives as long as the scene.
///
/// Every fixed step (after every component's OnPhysicsStep) it:
///  1. brings the world in line with the scene: new, changed and removed bodies, colliders and
///     joints; kinematic bodies take their objects' poses; a dynamic body whose object was moved
///     by hand (its world pose differs from the pose the world last wrote) is moved there;
///     joint targets are handed to the motors;
///  2. steps the simulation by exactly dt, in Substeps() parts (no interpolation);
///  3. writes every dynamic body's pose to its object (parents before children);
///  4. reports trigger contacts: leaves first, then enters, each list sorted by the pair's
///     collider ids (ids are given in registration order, so runs repeat exactly); within a
///     pair the side of the older collider hears it first.
///
/// Trigger events. A pair is two colliders of which at least one is a trigger and at least one
/// belongs to a body (dynamic or kinematic); two static colliders never pair. Each pair is
/// reported once when it starts touching (OnTriggerEnter) and once when it stops (OnTriggerLeave),
/// also when one of the two colliders is disabled or destroyed while touching: that leave is
/// delivered at once, inside the call that disables it, while both colliders still exist (so
/// also while a scene is torn down, to the components that are still live at that moment).
/// Each side's event goes to the live components of the object carrying that side's collider,
/// and, when the collider is a child of its body's object, also to the live components of the
/// body's object. The `Collider&` argument is always the other side's collider itself (a child
/// collider of a compound body, not the body).
///
/// Determinism: single-threaded, fixed order of insertion, no solver randomisation and
/// deterministic pair ordering, so the same binary given the same inputs gives bit-identical runs.
class PhysicsWorld : public SceneSystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Steps the world once by dt seconds (the scene calls it every fixed step).
    void FixedStep(Scene& scene, double dt) override;

    /// World gravity in metres per second squared; (0, -9.81, 0) by default. Applies at once to
    /// every body that uses gravity.
    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    /// Engine steps per fixed step (1 by default, clamped to 1..16): each FixedStep advances
    /// the world in this many equal parts, so fast bodies move less between two collision checks
    /// and sink less deep into what they hit. Costs that many times the step's solver work.
    /// Trigger events and body poses are reported once per fixed step, after the last part, so
    /// trigger pairs are tested in the last part only (a trigger pushes nothing); a force added
    /// for the step acts through every part; contacts and joint drives correct the same share
    /// of their error per fixed step as with one part.
    int Substeps() const;
    void SetSubsteps(int substeps);
    /// The share of the fixed step the first part takes when there are several (0 by default:
    /// equal parts); the other parts share the rest equally. Values outside 0..0.9 or not
    /// finite are taken as 0. A short first part suits bodies whose velocities are set for the
    /// step (a drive): what they would sink into in the first part is met after a short move.
    float FirstPartShare() const;
    void SetFirstPartShare(float share);
    /// The length in seconds of part `index` (0-based) of a fixed step of dt seconds.
    double PartLength(int index, double dt) const;
    /// How far apart (world units) two solid shapes may still be for the engine to keep a
    /// contact between them (0 by default: the engine's own, a small share of the shapes'
    /// size; clamped to 0..0.5). A contact found before the shapes touch lets the solver stop
    /// them as they meet instead of after they have sunk in. It applies to contacts made from
    /// then on; a larger one means more contact points to solve. While it is set, two boxes
    /// or two spheres of separate body trees are tested by distance (the engine's own tests
    /// of such pairs find only points inside each other).
    float ContactDistance() const;
    void SetContactDistance(float distance);
    /// How far (world units) the bounding box of every solid collider of a body reaches past
    /// its shape (0 by default; clamped to 0..0.5). Shapes are tested against each other only
    /// where their boxes overlap, so two closer than twice this are tested before they touch:
    /// with a contact distance, they get their contacts early. A larger one means more pairs
    /// to test.
    float BoundsMargin() const;
    void SetBoundsMargin(float margin);
    /// Whether trigger colliders pair with colliders of their own body tree: the bodies nested
    /// in one another on one hierarchy, as a ragdoll's limbs are (true by default). Off, such
    /// pairs are never made, so they cost no collision test and report no events: for scenes
    /// whose handlers have no use for a body's own parts touching its triggers. Turning it off
    /// ends those pairs (their leaves come with the next step's report).
    bool OwnTreeTriggers() const;
    void SetOwnTreeTriggers(bool on);
    /// Solver iterations per engine step, that is per part (10 by default; 10–20 suit the
    /// ragdolls). Values below 1 are taken as 1.
    int SolverIterations() const;
    void SetSolverIterations(int iterations);
    /// Whether bodies found deep inside each other are pushed apart by a correction of their
    /// poses alone, in a pass of its own after the solver's (true by default: they part without
    /// gaining speed). Off, the solver removes the overlap through their velocities in its one
    /// pass: the step costs less, and contacts found before the shapes touch (a contact
    /// distance) leave little overlap for it to remove.
    bool SplitImpulse() const;
    void SetSplitImpulse(bool on);

    /// Casts a ray from origin along direction (need not be unit) for up to maxDistance world
    /// units (capped at 1e6) and returns the nearest collider hit, or nothing. Trigger colliders
    /// count only when includeTriggers is true. The world is brought in line with the scene first,
    /// so objects moved since the last step are where they stand now.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      bool includeTriggers);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, bool includeTriggers) {
        return Raycast(ray.origin, ray.direction, maxDistance, includeTriggers);
    }

    /// The ray from a perspective camera through a screen point (rb::ScreenPointRay in core
    /// does the work; see it for the conventions and clamps). The ray starts at the camera's
    /// position; its direction is unit length.
    static Ray ScreenPointRay(Vec3 cameraPosition, Quat cameraRotation, float verticalFovDeg,
                              Vec2 screenSize, Vec2 screenPoint);

    /// Two solid (non-trigger) colliders touching after the last step, and how deep the
    /// deepest contact point between them lies (world units, 0 when they only touch).
    struct SolidContact {
        const Collider* a = nullptr;
        const Collider* b = nullptr;
        float depth = 0;
    };
    /// The solid contacts of the last step, one entry per pair of colliders. Walks every contact
    /// manifold of the world and allocates the list.
    std::vector<SolidContact> SolidContacts() const;

    /// A hash of every body's position, rotation, velocity and angular velocity, in registration
    /// order. Equal hashes after equal inputs show a run repeated exactly.
    std::uint64_t StateHash() const;

    /// Rigidbodies in the world (dynamic and kinematic).
    std::size_t BodyCount() const;
    /// Colliders registered (enabled), whatever they belong to.
    std::size_t ColliderCount() const;
    /// Joints whose constraint is in the world.
    std::size_t ConstraintCount() const;
    /// Collision objects inside the engine (bodies, static colliders, trigger sensors), for soak
    /// tests that look for leaks.
    std::size_t EngineObjectCount() const;

    /// Where a MeshCollider without points of its own gets them (the render module installs the
    /// object's render mesh here). Called when such a collider is built; may return nothing.
    using MeshPointSource = std::function<std::vector<Vec3>(const SceneObject&)>;
    void SetMeshPointSource(MeshPointSource source);

    /// Brings the engine in line with the scene now (otherwise done at the start of every step
    /// and before every ray cast).
    void Sync();

    /// The Bullet world underneath, for benchmarks that step it bare to compare.
    btDiscreteDynamicsWorld& BulletWorld();

  private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    struct Impl;

    // Registration, used by the components' OnEnable and OnDisable.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    /// Unregisters; reports leaves of the pairs it was in when deliverLeaves is true.
    void RemoveCollider(Collider& collider, bool deliverLeaves);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    // Live changes pushed by Rigidbody.
    void BodySettingsChanged(Rigidbody& body);
    void BodyKinematicChanged(Rigidbody& body);
    Vec3 BodyVelocity(const Rigidbody& body) const;
    void SetBodyVelocity(Rigidbody& body, Vec3 v);
    Vec3 BodyAngularVelocity(const Rigidbody& body) const;
    void SetBodyAngularVelocity(Rigidbody& body, Vec3 w);
    void AddBodyForce(Rigidbody& body, Vec3 f, ForceMode mode, bool torque);
    void TeleportBody(Rigidbody& body);
    bool BodySleeping(const Rigidbody& body) const;
    void WakeBody(Rigidbody& body);
    Vec3 BodyPosition(const Rigidbody& body) const;
    Quat BodyRotation(const Rigidbody& body) const;

    // Joints.
    Quat JointCurrentRotation(const Joint& joint) const;
    bool JointBuilt(const Joint& joint) const;

    std::shared_ptr<char> life_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rb
