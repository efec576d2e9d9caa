/*
 * Hands the caller's registry the body, collider, material, joint and stepping component types,
 * one Add call for each. The type is a template argument, so a further component needs its header
 * included above and its own line below.
 */
#include "platform/physics/PhysicsRegistry.hpp"

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/physics/PhysicsStepping.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/sceneio/ComponentRegistry.hpp"

namespace rb {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Add<Rigidbody>();
    registry.Add<BoxCollider>();
    registry.Add<SphereCollider>();
    registry.Add<CapsuleCollider>();
    registry.Add<MeshCollider>();
    registry.Add<PhysicsMaterial>();
    registry.Add<Joint>();
    registry.Add<PhysicsStepping>();
}

}  // namespace rb
