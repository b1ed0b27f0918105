/*
 * Builds the vertices and triangle indices of the named shapes on the CPU. makePrimitive picks the
 * shape by name: flat ones are put together from addFace, round ones from the rings of addLathe,
 * and finishBounds then measures the result. primitiveBounds answers from constants instead, so a
 * change to a shape's size has to be made there as well. Triangles run counterclockwise seen from
 * outside, and each helper offsets its indices by the vertices already present, so several pieces
 * can share one mesh.
 */
#include "engine/render/primitive_mesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine::render {

namespace {

constexpr int kSegments = 24;  // around the axis of round shapes
constexpr int kRings = 12;     // from pole to pole of a sphere

// Starts from a real vertex, not from zero, so the box never takes in the origin by accident. A
// mesh without vertices keeps its zero bounds.
void finishBounds(MeshData& m) {
  if (m.vertices.empty()) return;
  m.boundsMin = m.boundsMax = m.vertices.front().position;
  for (const Vertex& v : m.vertices) {
    m.boundsMin = glm::min(m.boundsMin, v.position);
    m.boundsMax = glm::max(m.boundsMax, v.position);
  }
}

// One flat face: corner `o`, edges `u` and `v`; the triangles wind so that `normal` faces out.
void addFace(MeshData& m, glm::vec3 o, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({o, normal, {0, 0}});
  m.vertices.push_back({o + u, normal, {1, 0}});
  m.vertices.push_back({o + u + v, normal, {1, 1}});
  m.vertices.push_back({o + v, normal, {0, 1}});
  // cross(u, v) shows which way the plain order would face; when it points against `normal` the
  // triangles are reversed. The quad, for example, has u = +X and v = +Y, which gives +Z, while
  // its normal is -Z, so it is flipped.
  const bool flip = glm::dot(glm::cross(u, v), normal) < 0.0f;
  if (flip)
    m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  addFace(m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  addFace(m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  addFace(m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
  addFace(m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
  addFace(m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  addFace(m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
  return m;
}

// A grid of rings around Y; `ringPos(i)` gives the centre height and radius of ring i and
// `ringNormal(i, dir)` the normal, so sphere and capsule share the stitching.
template <class Pos, class Normal>
void addLathe(MeshData& m, int rings, Pos ringPos, Normal ringNormal) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const glm::vec2 hr = ringPos(r);  // x: height, y: radius
    // The last column repeats the first position with u = 1 in place of 0, so the texture doesn't
    // run backwards across the seam.
    for (int s = 0; s <= kSegments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
      const glm::vec3 dir{std::sin(a), 0.0f, std::cos(a)};
      m.vertices.push_back({glm::vec3(dir.x * hr.y, hr.x, dir.z * hr.y),
                            ringNormal(r, dir),
                            {static_cast<float>(s) / kSegments, static_cast<float>(r) / rings}});
    }
  }
  // 25 vertices per ring, not 24, because of the repeated column.
  const std::uint32_t row = kSegments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const std::uint32_t a = base + r * row + s, b = a + row;
      // Faces outward only if ring heights rise with r, so `ringPos` must go from bottom to top.
      m.indices.insert(m.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

MeshData sphere(float radius, float halfMiddle) {
  // A capsule is a sphere pulled apart at the equator by `halfMiddle` on each side.
  MeshData m;
  // A capsule needs the equator twice. With kRings = 12, r = 6 and r = 7 both map to ring 6 (angle
  // 0), one shifted down and one up, and the strip between them is the straight wall.
  const int rings = kRings + (halfMiddle > 0.0f ? 1 : 0);
  auto angleOf = [&](int r) {
    const int ring = (halfMiddle > 0.0f && r > kRings / 2) ? r - 1 : r;
    // Runs from -pi/2 at the bottom pole to +pi/2 at the top.
    return glm::pi<float>() * (static_cast<float>(ring) / kRings - 0.5f);
  };
  auto offsetOf = [&](int r) { return (halfMiddle > 0.0f && r > kRings / 2) ? halfMiddle : -halfMiddle; };
  addLathe(
      m, rings,
      [&](int r) {
        const float a = angleOf(r);
        // For the capsule (radius 0.5, halfMiddle 0.5) the bottom pole lies at -0.5 - 0.5 = -1,
        // which gives the height of 2.
        return glm::vec2(std::sin(a) * radius + offsetOf(r), std::cos(a) * radius);
      },
      [&](int r, glm::vec3 dir) {
        const float a = angleOf(r);
        return glm::normalize(dir * std::cos(a) + glm::vec3(0, std::sin(a), 0));
      });
  return m;
}

MeshData cylinder() {
  MeshData m;
  const float radius = 0.5f, half = 1.0f;
  addLathe(
      m, 1, [&](int r) { return glm::vec2(r == 0 ? -half : half, radius); }, [](int, glm::vec3 dir) { return dir; });
  // The caps have their own rim vertices, since their normals point along Y and those of the side
  // point outward.
  for (float y : {-half, half}) {
    const glm::vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= kSegments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
      m.vertices.push_back(
          {{std::sin(a) * radius, y, std::cos(a) * radius}, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}});
    }
    for (int s = 0; s < kSegments; ++s) {
      const std::uint32_t a = centre + 1 + s;
      // Seen from below the rim runs the other way round, so the bottom cap swaps two indices.
      if (y > 0)
        m.indices.insert(m.indices.end(), {centre, a, a + 1});
      else
        m.indices.insert(m.indices.end(), {centre, a + 1, a});
    }
  }
  return m;
}

}  // namespace

// Must list the same names as the branches of makePrimitive: a name accepted here without a branch
// there would give an empty mesh.
bool isPrimitive(const std::string& name) {
  return name == "box" || name == "sphere" || name == "cylinder" || name == "capsule" || name == "plane" ||
         name == "quad";
}

void primitiveBounds(const std::string& name, glm::vec3& min, glm::vec3& max) {
  max = glm::vec3(0.5f);
  if (name == "cylinder" || name == "capsule") max = {0.5f, 1.0f, 0.5f};
  if (name == "plane") max = {5.0f, 0.0f, 5.0f};
  if (name == "quad") max = {0.5f, 0.5f, 0.0f};
  // Works because each shape is symmetric about the origin.
  min = -max;
}

MeshData makePrimitive(const std::string& name) {
  MeshData m;
  if (name == "box") {
    m = box();
  } else if (name == "sphere") {
    m = sphere(0.5f, 0.0f);
  } else if (name == "capsule") {
    m = sphere(0.5f, 0.5f);
  } else if (name == "cylinder") {
    m = cylinder();
  } else if (name == "plane") {
    addFace(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
  } else if (name == "quad") {
    addFace(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  }
  finishBounds(m);
  return m;
}

}  // namespace engine::render
