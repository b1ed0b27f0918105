#include "traffic/look_ray.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace traffic {

std::optional<engine::RayHit> lookAhead(const engine::Behaviour& car, const glm::vec3& origin,
                                        const glm::vec3& direction, float length) {
  auto* physics = car.world().system<engine::PhysicsWorld>();
  if (!physics) return std::nullopt;
  // Testing the own body would cost more than the rest of the ray and can never be the answer.
  return physics->rayCast(origin, direction, length, car.gameObject().getBehaviour<engine::RigidBody>());
}

}  // namespace traffic
