#include "engine/render/occlusion_buffer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine::render;

namespace {

constexpr float kNear = 0.3f, kFar = 500.0f;

// A camera at the origin looking along +Z (the engine's left-handed view), 1280 x 720.
OcclusionBuffer viewWith(const glm::mat4& occluder) {
  OcclusionBuffer b;
  b.begin(glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, kNear, kFar), {1280, 720}, kNear, kFar);
  b.addBox(occluder, glm::vec3(-0.5f), glm::vec3(0.5f));
  return b;
}

glm::mat4 box(glm::vec3 centre, glm::vec3 size) { return glm::scale(glm::translate(glm::mat4(1.0f), centre), size); }

}  // namespace

// A 20 x 10 m wall 20 m ahead, 1 m thick (its back face at 20.5 m).
TEST(OcclusionBuffer, HidesOnlyWhatLiesWhollyBehindAWall) {
  const OcclusionBuffer b = viewWith(box({0, 0, 20}, {20, 10, 1}));
  EXPECT_EQ(b.occluders(), 1);
  struct Case {
    const char* what;
    glm::vec3 min, max;
    bool hidden;
  };
  const Case cases[] = {
      {"small box behind the middle", {-1, -1, 40}, {1, 1, 42}, true},
      {"far behind, still inside the outline", {-30, -10, 200}, {30, 10, 210}, true},
      {"behind, but wider than the wall seen from here", {-25, -1, 40}, {25, 1, 42}, false},
      {"in front of the wall", {-1, -1, 10}, {1, 1, 12}, false},
      {"reaching into the wall", {-1, -1, 20.4f}, {1, 1, 30}, false},
      {"just behind the back face, closer than the depth buffer can tell", {-1, -1, 20.5002f}, {1, 1, 30}, false},
      {"beside the wall", {25, -1, 40}, {27, 1, 42}, false},
      {"reaching behind the camera", {-1, -1, -5}, {1, 1, 42}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(b.hidden(c.min, c.max), c.hidden) << c.what;
}

// Boxes that the near or far plane cuts draw only in part, so they hide nothing; neither does a box whose
// outline covers no whole cell.
TEST(OcclusionBuffer, BoxesCutByThePlanesOrTooSmallHideNothing) {
  const glm::vec3 behind[2] = {{-0.01f, -0.01f, 300}, {0.01f, 0.01f, 301}};
  EXPECT_TRUE(viewWith(box({0, 0, 20}, {20, 10, 1})).hidden(behind[0], behind[1]));
  for (const glm::mat4& m :
       {box({0, 0, 0.5f}, {20, 10, 1}), box({0, 0, 499.8f}, {2000, 1000, 1}), box({0, 0, 200}, {0.01f, 0.01f, 1})}) {
    const OcclusionBuffer b = viewWith(m);
    EXPECT_EQ(b.occluders(), 0);
    EXPECT_FALSE(b.hidden(behind[0], behind[1]));
  }
}
