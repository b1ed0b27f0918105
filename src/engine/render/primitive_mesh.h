#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine::render {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

// Triangles on the CPU side; the renderer uploads each kind once and caches it.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
};

// The primitive shapes, unit-sized and centred at the origin like the editor's primitives:
// "box" (1 m cube), "sphere" (diameter 1), "cylinder" (diameter 1, height 2), "capsule" (diameter 1,
// height 2), "plane" (10 x 10 m in XZ, facing +Y), "quad" (1 x 1 m in XY, facing -Z, toward a camera
// that looks along +Z). Empty data for an unknown name.
MeshData makePrimitive(const std::string& name);
bool isPrimitive(const std::string& name);
// The local box of a primitive without building it; a unit box for an unknown name.
void primitiveBounds(const std::string& name, glm::vec3& min, glm::vec3& max);

}  // namespace engine::render
