#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the physics components (Rigidbody, BoxCollider, SphereCollider, CapsuleCollider,
/// MeshCollider, PhysicsMaterial, Joint, RopeChain, PhysicsStepping) under their scene-file names.
/// Called by RegisterEngineComponents (platform/EngineRegistry).
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace rb
