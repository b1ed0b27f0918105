#pragma once
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/physics/ray_hit.h"

namespace traffic {

// A look-ahead ray of a traffic car: the nearest collider within `length`, triggers included, leaving out
// the car's own body (its rays start inside it) and anything else the ray starts inside.
std::optional<engine::RayHit> lookAhead(const engine::Behaviour& car, const glm::vec3& origin,
                                        const glm::vec3& direction, float length);

}  // namespace traffic
