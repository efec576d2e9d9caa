#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the physics components (Rigidbody, BoxCollider, SphereCollider, CapsuleCollider,
/// MeshCollider, PhysicsMaterial, Joint, RopeChain, PhysicsPicker) under their scene-file names.
/// Called once by the composition root.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace rb
