#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// World conventions: Y up, +Z forward, +X right, left-handed; angles in degrees.
namespace engine::math {

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// Roll (Z), then pitch (X), then yaw (Y); a positive yaw turns +Z toward +X.
glm::quat fromEuler(const glm::vec3& degrees);
// Read back in 0..360 for each axis.
glm::vec3 toEuler(const glm::quat& q);
// Turns +Z toward `direction` with `up` as up; identity for a zero direction.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = kUp);
float wrap360(float degrees);
// Shortest signed difference from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b);
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
// A step of at most `maxDelta` along the straight line, never past `target`.
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
bool samePosition(const glm::vec3& a, const glm::vec3& b);

}  // namespace engine::math
