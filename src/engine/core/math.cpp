/*
 * Converts between degree angles and rotations, and moves angles, numbers and points toward a
 * target. Angles read back from a rotation pass through wrap360, and blending builds on deltaAngle
 * to turn the short way round. The functions keep no state.
 */
#include "engine/core/math.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace engine::math {

glm::quat fromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

glm::vec3 toEuler(const glm::quat& q) {
  float yaw = 0, pitch = 0, roll = 0;
  // The extraction order must match the yaw, pitch, roll product in fromEuler.
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), yaw, pitch, roll);
  return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
  if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = glm::normalize(direction);
  glm::vec3 u = up;
  // Looking straight up or down: any perpendicular up will do.
  if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::abs(f.z) < 0.9f ? kForward : kRight;
  return glm::quatLookAtLH(f, u);
}

float wrap360(float degrees) {
  // The remainder keeps the sign of its input: -90 stays -90, then becomes 270.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // fmod of a tiny negative number rounds to 360.
  if (r >= 360.0f) r = 0.0f;
  return r;
}

float deltaAngle(float a, float b) {
  // From 350 to 10 the remainder is -340, which becomes 20.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  // The result isn't wrapped: halfway from 350 to 10 gives 360.
  return a + deltaAngle(a, b) * t;
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  const glm::vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

bool samePosition(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  // Compares squared lengths, so points less than about 0.00001 apart match.
  return glm::dot(d, d) < 1e-10f;
}

}  // namespace engine::math
