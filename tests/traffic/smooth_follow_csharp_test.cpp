/*
 * Tests a camera that trails the object tagged "CameraTarget", easing its yaw and height while
 * keeping its distance behind. The first fixture builds a target at height 1 and a camera 6 behind
 * it, without physics; the second adds physics and a wall across the camera's way. Tests move or
 * turn the target, or change the wall, then step frames and compare the camera's pose with worked
 * values.
 */
#include "traffic/smooth_follow_csharp.h"

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "support/test_world.h"
#include "traffic/traffic_types.h"

namespace {

struct FollowCamera : ::testing::Test {
  testsupport::TestWorld world{traffic::registerTrafficTypes};
  engine::GameObject* target = nullptr;
  engine::GameObject* camera = nullptr;
  traffic::SmoothFollowCSharp* follow = nullptr;

  // The target is tagged before the camera gets its script, so the first lookup can find it.
  void SetUp() override {
    target = &world->createObject("CameraTarget");
    target->setTag("CameraTarget");
    target->transform().setPosition({0, 1, 0});
    camera = &world->createObject("Main Camera");
    camera->transform().setPosition({0, 2.5f, -6});
    follow = &camera->addBehaviour<traffic::SmoothFollowCSharp>();
  }
  float cameraYaw() const { return camera->transform().eulerAngles().y; }
};

TEST_F(FollowCamera, SwingsRoundToATargetTurnedTo110DegreesInAboutASecond) {
  world.frames(2);
  target->transform().setEulerAngles({0, 110, 0});
  world.frames(1);
  EXPECT_NEAR(cameraYaw(), 110.0f * 0.05f, 0.05f) << "5 percent of the difference per frame at 60 fps";
  // Each frame leaves 95 percent of the difference, so after 90 frames about 110 x 0.0099 = 1.1
  // degrees remain, inside the tolerance of 1.5.
  world.frames(89);
  EXPECT_NEAR(cameraYaw(), 110.0f, 1.5f);
  // Still behind the target along the eased yaw, at distance 6, looking at it.
  const glm::vec3 fwd = engine::math::fromEuler({0, 110, 0}) * engine::math::kForward;
  const glm::vec3 flatOffset = target->transform().position() - camera->transform().position();
  // Only the ground distance is held at 6; height is eased separately, so y is left out.
  EXPECT_NEAR(glm::length(glm::vec2(flatOffset.x, flatOffset.z)), 6.0f, 1e-3f);
  EXPECT_GT(glm::dot(glm::normalize(glm::vec3(flatOffset.x, 0, flatOffset.z)), fwd), 0.99f);
}

TEST_F(FollowCamera, HeightEasesUpRatherThanJumping) {
  world.frames(120);
  follow->height = 20;
  // At distance 0 the camera has no sideways offset, the extreme case for its look direction.
  follow->distance = 0;
  world.frames(1);
  EXPECT_LT(camera->transform().position().y, 3.5f);
  world.frames(150);
  EXPECT_NEAR(camera->transform().position().y, 21.0f, 0.2f);
  // Top view: straight above the target, looking down.
  EXPECT_NEAR(camera->transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(camera->transform().position().z, 0.0f, 1e-4f);
  EXPECT_NEAR(camera->transform().forward().y, -1.0f, 1e-4f);
}

TEST_F(FollowCamera, AtTimeScaleZeroOnlyThePositionFollows) {
  world.frames(120);
  world->time().timeScale = 0;
  const float yaw = cameraYaw();
  const float y = camera->transform().position().y;
  // The target turns and moves at once. With the yaw held at its old value the camera stays behind
  // along z, so its x equals the target's new 10.
  target->transform().setEulerAngles({0, 90, 0});
  target->transform().setPosition({10, 1, 0});
  world.frames(30);
  EXPECT_NEAR(cameraYaw(), yaw, 1e-3f);
  EXPECT_NEAR(camera->transform().position().y, y, 1e-4f);
  EXPECT_NEAR(camera->transform().position().x, 10.0f, 1e-3f);
}

TEST_F(FollowCamera, FollowsWhereTheTargetIsDrawn) {
  // A target on a body between physics steps is drawn a little behind where it is simulated.
  world.frames(60);
  target->transform().setDrawnPose({0, 1, -0.4f}, target->transform().rotation());
  world.frames(1);
  // The drawn z of -0.4 less the distance of 6 gives -6.4; following the simulated position would
  // give -6.
  EXPECT_NEAR(camera->transform().position().z, -6.4f, 1e-3f);
  EXPECT_NEAR(camera->transform().forward().x, 0.0f, 1e-4f);
}

TEST_F(FollowCamera, WithoutATargetTheCameraStaysPut) {
  // The target goes inactive before the first frame, so the camera never gets one to follow and
  // keeps its place from SetUp.
  target->setActive(false);
  world.frames(10);
  EXPECT_EQ(camera->transform().position(), glm::vec3(0, 2.5f, -6));
  EXPECT_FALSE(follow->tempObj);
}

// A wall 3 m behind the target, across the camera's way back (the camera wants z = -6).
struct FollowCameraByAWall : FollowCamera {
  engine::GameObject* wall = nullptr;
  void SetUp() override {
    // The base world registers only the traffic types, so the physics types join the same registry
    // before any collider is made.
    engine::registerPhysicsTypes(world.registry);
    FollowCamera::SetUp();
    world.withPhysics();
    wall = &world->createObject("Wall");
    wall->transform().setPosition({0, 2, -3});
    // A depth of 0.4 around z = -3 puts the face towards the target at z = -2.8, the limit the
    // camera must not pass.
    wall->addBehaviour<engine::BoxCollider>().size = {6, 6, 0.4f};
  }
  float cameraZ() const { return camera->transform().position().z; }
};

TEST_F(FollowCameraByAWall, IsPulledInFrontOfTheFixedWorldOnly) {
  struct Case {
    const char* what;
    bool trigger, moving;
    float lowestZ, highestZ;
  };
  // The cases share one wall and run in order. The moving one comes last because the body it adds
  // stays on the wall.
  const Case cases[] = {
      {"a building or post: in front of it, clear of its face", false, false, -2.8f, -2.2f},
      {"a trigger volume is looked through", true, false, -6.0f, -5.99f},
      {"a moving body (a car, a walker) is looked through", false, true, -6.0f, -5.99f},
  };
  for (const Case& c : cases) {
    wall->getBehaviour<engine::BoxCollider>()->isTrigger = c.trigger;
    if (c.moving && !wall->getBehaviour<engine::RigidBody>())
      wall->addBehaviour<engine::RigidBody>().isKinematic = true;
    // Sixty frames also give the camera time to ease back out from where the previous case left
    // it.
    world.frames(60);
    EXPECT_GE(cameraZ(), c.lowestZ) << c.what;
    EXPECT_LE(cameraZ(), c.highestZ) << c.what;
  }
}

TEST_F(FollowCameraByAWall, EasesBackOutOnceTheWayIsFree) {
  world.frames(3);
  wall->setActive(false);
  // The way out is eased: six frames after the wall goes, the camera is still short of z = -5, and
  // it reaches -6 within the next sixty.
  world.frames(6);
  EXPECT_GT(cameraZ(), -5.0f) << "no jump back the frame the wall is gone";
  world.frames(60);
  EXPECT_NEAR(cameraZ(), -6.0f, 1e-3f);
}

}  // namespace
