#pragma once

namespace engine {

class TypeRegistry;

// RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, VehicleController.
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
