/*
 * Moves an object along a list of points at constant speed and checks where it stands after a
 * number of frames. The fixture's path is 20 m long from the origin, and 5 m/s over 0.1 s frames
 * makes 0.5 m a frame, from which the expected positions follow.
 */
#include "engine/anim/path_mover.h"

#include <gtest/gtest.h>

#include "engine/anim/anim_types.h"
#include "support/test_world.h"

namespace engine {
namespace {

struct PathFixture : ::testing::Test {
  testsupport::TestWorld world{registerAnimTypes};
  PathMover* mover = nullptr;
  GameObject* group = nullptr;

  PathFixture() {
    group = &world->createObject("Criminals");
    mover = &group->addBehaviour<PathMover>();
    mover->points = {{0, 0, 10}, {10, 0, 10}};
    mover->speed = 5.0f;
  }
  void run(int frames) { world.frames(frames, 0.1); }
  glm::vec3 pos() const { return group->transform().position(); }
};

TEST_F(PathFixture, WalksThePathFacingItsWay) {
  run(10);  // 5 m along +Z
  EXPECT_NEAR(pos().z, 5.0f, 1e-4f);
  EXPECT_NEAR(group->transform().forward().z, 1.0f, 1e-4f);
  run(20);  // 10 m: round the corner at (0, 0, 10), then 5 m toward +X
  EXPECT_NEAR(pos().x, 5.0f, 1e-4f);
  EXPECT_NEAR(pos().z, 10.0f, 1e-4f);
  EXPECT_NEAR(group->transform().forward().x, 1.0f, 1e-4f);
  // By now 70 frames would cover 35 m of the 20 m path, so the mover must stop at the last point
  // without overshooting.
  run(40);
  EXPECT_TRUE(mover->finished());
  EXPECT_NEAR(pos().x, 10.0f, 1e-4f);
}

TEST_F(PathFixture, PauseWithLengthZeroHoldsUntilResumedFromTheSamePoint) {
  run(6);
  const glm::vec3 stopped = pos();
  mover->pause(0.0f);
  run(100);
  EXPECT_EQ(pos(), stopped);
  EXPECT_TRUE(mover->paused());
  mover->resume();
  run(1);
  EXPECT_NEAR(glm::distance(pos(), stopped), 0.5f, 1e-4f);
  EXPECT_NEAR(pos().x, 0.0f, 1e-4f);  // still heading for the first point
}

TEST_F(PathFixture, TimedPauseResumesByItselfInGameSeconds) {
  mover->pause(1.0f);
  world->time().timeScale = 0.0;
  run(30);
  EXPECT_TRUE(mover->paused());
  world->time().timeScale = 1.0;
  // The 30 frames at time scale 0 used up none of the pause, so 0.9 s still leaves it running; two
  // more frames pass 1 s with a margin for rounding.
  run(9);
  EXPECT_TRUE(mover->paused());
  run(2);
  EXPECT_FALSE(mover->paused());
  run(1);
  EXPECT_GT(pos().z, 0.0f);
}

}  // namespace
}  // namespace engine
