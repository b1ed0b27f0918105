/*
 * Tests the walking passengers around the stops: those waiting to board, those getting off, and
 * the script on a passenger model. Each test calls buildLevel() first, then changes tags, flags or
 * objects by hand and steps the world, so the scripts act in its frames. Outcomes are read from
 * positions, clip state and activeSelf(), which tells an object's own switch apart from its
 * parent's.
 */
#include "levelplay/level_fixture.h"
#include "levelplay/passanger_script.h"

namespace levelplay_test {
namespace {

TEST_F(LevelTest, AWaitingPassengerStandsStillWithoutItsClip) {
  buildLevel();
  GameObject& w = walker(*stopA, 0);
  const glm::vec3 at = w.transform().position();
  world.seconds(2);
  EXPECT_TRUE(math::samePosition(at, w.transform().position()));
  EXPECT_FALSE(w.child(0)->getBehaviour<Animation>()->isPlaying());
  EXPECT_FLOAT_EQ(w.getBehaviour<PassengerEnterAI>()->speed, 2.0f);
  EXPECT_FLOAT_EQ(w.child(0)->getBehaviour<Animation>()->speed("Walk"), 1.5f);
  // The walker keeps a reference to its stop's second child, the group that is hidden as a whole
  // once the vehicle is touched.
  EXPECT_EQ(w.getBehaviour<PassengerEnterAI>()->LevelPessenger.get(), stopA->child(1));
}

TEST_F(LevelTest, TouchingTheVehicleHidesTheWholeWaitingGroup) {
  buildLevel();
  // Both walkers head for a point behind the vehicle, so they meet its body first.
  world->findPath("Vehicle/Door")->transform().setLocalPosition({-3, -0.6f, 0});
  car().getBehaviour<Animation>()->clipEvents.calls.clear();  // boarding lasts until they are in
  serveStopA();
  world.seconds(2.5);
  EXPECT_FALSE(stopA->child(1)->activeSelf());
  EXPECT_TRUE(stopB->child(1)->activeSelf());
  EXPECT_TRUE(walker(*stopA, 1).activeSelf());  // hidden with its group, not by itself
}

TEST_F(LevelTest, AWalkerSentBeforeItsTargetExistsFindsItLater) {
  buildLevel();
  GameObject& w = walker(*stopB, 0);
  w.getBehaviour<PassengerEnterAI>()->targetTagName = "Seat";
  // Running start() again repeats the target lookup with the new tag, which no object carries yet.
  w.getBehaviour<PassengerEnterAI>()->start();  // as if the vehicle were still switched off at its start
  w.getBehaviour<PassengerEnterAI>()->isBusArrive = true;
  const glm::vec3 at = w.transform().position();
  world.seconds(0.5);
  EXPECT_TRUE(math::samePosition(at, w.transform().position()));  // nowhere to go: it waits
  // The walker is not restarted after this, so the lookup has to be repeated during its frames.
  world->createObject("Seat").setTag("Seat");
  world.seconds(0.5);
  EXPECT_GT(glm::distance(at, w.transform().position()), 0.5f);
}

TEST_F(LevelTest, AnAlightingWalkerGoesForAnObstacleAndVanishesThere) {
  buildLevel();
  staticBox("Bin", {-6, 1, 0}, {1, 2, 1}, false).setTag("Hardle");
  auto w = world->cloneDetached(walker(*stopA, 0));
  w->transform().setPosition({-1, 0, 0});
  // Switched off before it is attached, the clone runs nothing until its boarding script is
  // swapped for the exit one.
  w->setActive(false);
  GameObject& clone = world->attach(std::move(w));
  world->destroy(*clone.getBehaviour<PassengerEnterAI>());
  clone.getBehaviour<CapsuleCollider>()->setTrigger(true);
  auto& exit = clone.addBehaviour<PassengerExitAI>();
  clone.setActive(true);
  EXPECT_EQ(exit.targetTagName, "Hardle");
  EXPECT_FLOAT_EQ(exit.speed, 1.0f);
  // The walking speed is set in the first frame, not when the script is added: 1 before it, 2
  // after.
  world.frames(1);
  EXPECT_FLOAT_EQ(exit.speed, 2.0f);
  EXPECT_TRUE(clone.child(0)->getBehaviour<Animation>()->isPlaying("Walk"));
  // The bin's centre is 5 units away, which speed 2 covers in 2.5 seconds.
  world.seconds(2.5);
  EXPECT_FALSE(clone.activeSelf());
}

TEST_F(LevelTest, PassengerModelClipGoesOnOnlyWhenAsked) {
  buildLevel();
  for (bool play : {false, true}) {
    SCOPED_TRACE(play);
    auto model = world->createDetached("Figure");
    auto anim = std::make_unique<Animation>();
    anim->clips = engine::JsonValue::parse(R"([{"name": "Walk Animation", "length": 1}])");
    model->addBehaviour(std::move(anim));
    // The flag is set while the model is still detached, so the script sees it from its first
    // frame.
    model->addBehaviour<levelplay::PassangerScript>().animationPlay = play;
    GameObject& m = world->attach(std::move(model));
    world.seconds(2.5);  // past the end of a one-second clip: it is played again each frame
    EXPECT_FLOAT_EQ(m.getBehaviour<Animation>()->speed("Walk Animation"), 3.0f);
    EXPECT_EQ(m.getBehaviour<Animation>()->isPlaying("Walk Animation"), play);
  }
}

}  // namespace
}  // namespace levelplay_test
