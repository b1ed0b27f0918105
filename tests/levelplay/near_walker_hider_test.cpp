#include "levelplay/near_walker_hider.h"

#include "levelplay/level_fixture.h"
#include "traffic/smooth_follow_csharp.h"

namespace levelplay_test {
namespace {

// The level with a follow camera that stays where the test puts it (nothing is tagged "CameraTarget").
struct WalkersByTheCamera : LevelTest {
  GameObject* camera = nullptr;
  void SetUp() override {
    LevelTest::SetUp();
    buildLevel();
    camera = &world->createObject("Main Camera");
    auto& follow = camera->addBehaviour<traffic::SmoothFollowCSharp>();
    FreeModeGameManager::instance->smoothFollowScript = follow.handle<traffic::SmoothFollowCSharp>();
    world->createObject("Feedback").addBehaviour<levelplay::NearWalkerHider>().nearDistance = 4;
  }
  // Puts the camera at `offset` from the walker's feet, then runs a frame.
  bool shownWithCameraAt(GameObject& walker, glm::vec3 offset) {
    camera->transform().setPosition(walker.transform().position() + offset);
    world.frames(1);
    return walker.child(0)->activeSelf();
  }
};

TEST_F(WalkersByTheCamera, AFigureCloseToTheLensIsHiddenAndComesBackFurtherOn) {
  serveStopA();
  GameObject& boarding = walker(*stopA, 1);
  struct Case {
    const char* what;
    glm::vec3 offset;
    bool shown;
  };
  const Case cases[] = {
      {"beside its head", {1, 1.5f, 0}, false},
      {"walking under the camera", {0, 5.5f, 0}, false},
      {"across the road", {-6, 3, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(shownWithCameraAt(boarding, c.offset), c.shown) << c.what;

  // The one who walks out is looked after the same way.
  world.seconds(kPickClipLength + 0.2);
  placeVehicle({0, 0, 40});
  world.seconds(2.1);
  GameObject* leaving = driver().tempDropPassenger.get();
  ASSERT_NE(leaving, nullptr);
  EXPECT_FALSE(shownWithCameraAt(*leaving, {0, 2, 1}));
  EXPECT_TRUE(shownWithCameraAt(*leaving, {0, 3, -7}));
}

}  // namespace
}  // namespace levelplay_test
