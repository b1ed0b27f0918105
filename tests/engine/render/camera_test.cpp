#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/render/camera_sight.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_types.h"
#include "support/test_world.h"

using namespace engine;
using namespace engine::render;

namespace {

TEST(PrimitiveMesh, EveryShapeIsClosedOutwardAndMatchesItsBounds) {
  for (const char* name : {"box", "sphere", "cylinder", "capsule", "plane", "quad"}) {
    SCOPED_TRACE(name);
    const MeshData m = makePrimitive(name);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 bmin, bmax;
    primitiveBounds(name, bmin, bmax);
    EXPECT_LT(glm::distance(m.boundsMin, bmin), 1e-4f);
    EXPECT_LT(glm::distance(m.boundsMax, bmax), 1e-4f);
    // Every triangle winds the same way relative to its vertex normals (so back-face culling is safe).
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const Vertex& a = m.vertices[m.indices[i]];
      const Vertex& b = m.vertices[m.indices[i + 1]];
      const Vertex& c = m.vertices[m.indices[i + 2]];
      const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(n) < 1e-7f) continue;  // degenerate at a pole
      EXPECT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
    }
  }
  EXPECT_TRUE(makePrimitive("teapot").vertices.empty());
}

struct CameraFixture : ::testing::Test {
  testsupport::TestWorld world{registerRenderTypes};
  Camera& camera(const char* name, float depth) {
    GameObject& o = world->createObject(name);
    Camera& c = o.addBehaviour<Camera>();
    c.depth = depth;
    return c;
  }
};

TEST_F(CameraFixture, ProjectsLeftHandedAndRoundTripsThroughRays) {
  Camera& c = camera("Main", 0);
  const glm::vec2 screen{1280, 720};
  // Looking along +Z: a point ahead and to the right lands right of centre, above: above centre.
  glm::vec3 p = c.worldToScreenPoint({0, 0, 10}, screen);
  EXPECT_NEAR(p.x, 640, 1e-3);
  EXPECT_NEAR(p.y, 360, 1e-3);
  EXPECT_NEAR(p.z, 10, 1e-4);
  p = c.worldToScreenPoint({2, 1, 10}, screen);
  EXPECT_GT(p.x, 640);
  EXPECT_LT(p.y, 360);
  EXPECT_LT(c.worldToScreenPoint({0, 0, -5}, screen).z, 0);  // behind
  // Turned by yaw 90 the camera looks along +X.
  c.transform().setEulerAngles({0, 90, 0});
  c.transform().setPosition({1, 2, 3});
  const glm::vec3 target{11, 3, 2};
  const glm::vec3 s = c.worldToScreenPoint(target, screen);
  const Ray ray = c.screenPointToRay({s.x, s.y}, screen);
  const glm::vec3 toTarget = glm::normalize(target - ray.origin);
  EXPECT_GT(glm::dot(ray.direction, toTarget), 0.99999f);
  // A half-width viewport on the right maps into the right half.
  c.viewport = {0.5f, 0, 0.5f, 1};
  EXPECT_GT(c.worldToScreenPoint(target, screen).x, 640);
}

TEST_F(CameraFixture, EnabledCamerasDrawInDepthOrderAndTheTopOneTakesTaps) {
  Camera& hud = camera("Hud", 5);
  hud.cullingMask = 2;
  Camera& cut = camera("CutScene", 1);
  Camera& main = camera("Main", 0);
  cut.setEnabled(false);
  std::vector<Camera*> expected{&main, &hud};
  EXPECT_EQ(enabledCameras(world), expected);
  cut.setEnabled(true);
  expected = {&main, &cut, &hud};
  EXPECT_EQ(enabledCameras(world), expected);
  EXPECT_EQ(topCameraFor(world, 1), &hud);
  EXPECT_EQ(topCameraFor(world, 0), &cut);
  cut.gameObject().setActive(false);
  EXPECT_EQ(topCameraFor(world, 0), &main);
}

TEST_F(CameraFixture, SightSeesWhatAnEnabledCameraCouldShowWithRoomToSpare) {
  auto& sight = world->addSystem<CameraSight>(*world, [] { return glm::vec2(1280, 720); });
  EXPECT_FALSE(sight.maySee({0, 0, 10}, 1.0f));  // no camera yet
  Camera& c = camera("Main", 0);
  c.farClip = 100.0f;
  c.transform().setPosition({0, 2, 0});  // looking along +Z, 60 degrees high, 16:9
  world.frames(1);
  struct Case {
    glm::vec3 center;
    float radius;
    bool seen;
  };
  for (const Case& k : {
           Case{{0, 2, 10}, 0.5f, true},     // ahead
           Case{{0, 2, -10}, 0.5f, false},   // behind
           Case{{0, 2, -1.0f}, 0.5f, true},  // just behind, but within the spare metre
           Case{{0, 2, 105}, 0.5f, true},    // past the far clip, within the spare tenth
           Case{{0, 2, 120}, 0.5f, false},   // well past it
           Case{{20, 2, 10}, 0.5f, false},   // far off to the side
           Case{{20, 2, 10}, 12.0f, true},   // a big sphere reaching into the view
           Case{{24, 2, 20}, 0.5f, true},    // just outside the lens, inside the widened one
       }) {
    SCOPED_TRACE(testing::Message() << k.center.x << "," << k.center.z << " r" << k.radius);
    EXPECT_EQ(sight.maySee(k.center, k.radius), k.seen);
  }
  // It follows the camera as it turns, and forgets a camera switched off.
  c.transform().setEulerAngles({0, 180, 0});
  world.frames(1);
  EXPECT_TRUE(sight.maySee({0, 2, -10}, 0.5f));
  EXPECT_FALSE(sight.maySee({0, 2, 10}, 0.5f));
  c.setEnabled(false);
  EXPECT_FALSE(sight.maySee({0, 2, -10}, 0.5f));
}

}  // namespace
