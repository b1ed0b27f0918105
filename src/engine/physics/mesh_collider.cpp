/*
 * Builds a static triangle mesh from vertices and index triples, with the object's scale baked
 * into the points. Negative scales keep their sign here, which mirrors the mesh.
 */
#include "engine/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/physics/bullet_convert.h"

namespace engine {

namespace {
// The shape keeps its triangle data alive.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  // The base class keeps a plain pointer to the mesh, so it is built from get() before ownership
  // moves into mesh_.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};
}  // namespace

void MeshCollider::setMesh(std::vector<glm::vec3> v, std::vector<int> i) {
  vertices = std::move(v);
  indices = std::move(i);
  settingsChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) const {
  auto mesh = std::make_unique<btTriangleMesh>();
  const std::vector<glm::vec3>& points = vertices;
  const std::vector<int>& corners = indices;
  const auto n = static_cast<int>(points.size());
  // An incomplete last triple is ignored: 7 indices give two triangles.
  for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
    const int a = corners[t], b = corners[t + 1], c = corners[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // bad scene data: skip the triangle
    mesh->addTriangle(bt::toBt(points[a] * scale), bt::toBt(points[b] * scale), bt::toBt(points[c] * scale));
  }
  // Bullet cannot build its tree from no triangles; the empty shape still gives callers a valid
  // object that collides with nothing.
  if (mesh->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace engine
