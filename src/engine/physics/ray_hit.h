#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class GameObject;

// The nearest collider a ray met. Pointers stay valid until the collider leaves the physics world.
struct RayHit {
  Collider* collider = nullptr;
  GameObject* object = nullptr;  // the collider's object
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace engine
