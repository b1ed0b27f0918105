/*
 * Describes the physics components to the type registry, pairing text names with pointers to their
 * settings and, for some, setter methods. Collider types go through addCollider, which registers
 * what they share and hands back the builder so that each shape can chain its own fields. No
 * component is created here and no physics world is touched.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/vehicle_wheel.h"

namespace engine {

namespace {
// T must have Collider's isTrigger, center and setTrigger; BoxCollider, for example, ends up with
// those three plus size.
template <class T>
TypeBuilder<T> addCollider(TypeRegistry& r, const char* name) {
  auto b = r.add<T>(name);
  // Members of the base need the derived member-pointer type to be registered on T.
  b.field("isTrigger", static_cast<Setting<bool> T::*>(&T::isTrigger))
      .field("center", static_cast<Setting<glm::vec3> T::*>(&T::center))
      .op("setTrigger", static_cast<void (T::*)(bool)>(&T::setTrigger));
  return b;
}
}  // namespace

void registerPhysicsTypes(TypeRegistry& r) {
  // PhysicsWorld::syncIn compares these three settings with the applied ones and rebuilds a
  // written body when one differs.
  r.add<RigidBody>("RigidBody")
      .field("mass", &RigidBody::mass)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("freezeRotation", &RigidBody::freezeRotation)
      .op("setKinematic", &RigidBody::setKinematic)
      .op("setMass", &RigidBody::setMass)
      .op("setFreezeRotation", &RigidBody::setFreezeRotation);
  addCollider<BoxCollider>(r, "BoxCollider").field("size", &BoxCollider::size);
  addCollider<SphereCollider>(r, "SphereCollider").field("radius", &SphereCollider::radius);
  addCollider<CapsuleCollider>(r, "CapsuleCollider")
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  addCollider<MeshCollider>(r, "MeshCollider")
      .field("vertices", &MeshCollider::vertices)
      .field("indices", &MeshCollider::indices);
  // Registered directly, since addCollider would require the collider members.
  r.add<VehicleController>("VehicleController")
      .field("tuning", &VehicleController::tuning)
      .field("player", &VehicleController::player)
      .field("speed", &VehicleController::speed);
  r.add<VehicleWheel>("VehicleWheel").field("steers", &VehicleWheel::steers).field("radius", &VehicleWheel::radius);
}

}  // namespace engine
