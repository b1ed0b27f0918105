/*
 * Drives one small level through the whole passenger cycle: reaching a stop, boarding, delivery,
 * alighting and giving a stop up. A test builds the level, moves the vehicle onto a marker or
 * through a fixture helper, lets frames or seconds pass, then reads the stops, the vehicle's body,
 * the stored earning and the log. Time matters as much as place: the vehicle is frozen while
 * passengers board or alight, so a test must wait out that phase before it moves on to the next
 * marker.
 */
#include "levelplay/level_fixture.h"

namespace levelplay_test {
namespace {

TEST_F(LevelTest, StopsStartWaitingWhateverTheSceneSays) {
  buildLevel();
  EXPECT_FALSE(stopA->getBehaviour<Passenger>()->isReached);
  EXPECT_FALSE(stopB->getBehaviour<Passenger>()->isReached);
  EXPECT_FALSE(world->findPath("Police")->getBehaviour<Animation>()->enabled());
  EXPECT_EQ(world.logged(std::to_string(kStartEarning)), 1);  // the HUD notes the stored earning at the start
}

TEST_F(LevelTest, PickUpFreezesTheVehicleAndServesOnlyThatStop) {
  buildLevel();
  serveStopA();
  EXPECT_TRUE(body().isKinematic);
  EXPECT_TRUE(carCollider().isTrigger);
  EXPECT_NEAR(cameraYaw(), 110.0f, 1e-3);
  EXPECT_FALSE(stopB->activeSelf());
  EXPECT_TRUE(stopA->activeSelf());
  EXPECT_TRUE(stopA->findChild("End")->activeSelf());
  EXPECT_FALSE(stopA->findChild("Start")->activeSelf());
  EXPECT_TRUE(walker(*stopA, 0).getBehaviour<PassengerEnterAI>()->isBusArrive);
  EXPECT_TRUE(walker(*stopA, 1).getBehaviour<PassengerEnterAI>()->isBusArrive);
  EXPECT_FALSE(walker(*stopB, 0).getBehaviour<PassengerEnterAI>()->isBusArrive);
  EXPECT_TRUE(world->findPath("Police")->getBehaviour<Animation>()->enabled());
  EXPECT_TRUE(car().getBehaviour<Animation>()->isPlaying("Passenger Pick"));
  EXPECT_EQ(world.logged("Current Passenger is = Stop B"), 1);
  EXPECT_EQ(world.logged("Number of Childes = 3"), 1);
  EXPECT_EQ(driver().tempPassenger.get(), stopA);
}

TEST_F(LevelTest, WalkersBoardAndOnlyTheClipEventReleasesTheVehicle) {
  buildLevel();
  serveStopA();
  const glm::vec3 from = walker(*stopA, 0).transform().position();
  world.seconds(0.5);
  // Halfway: walking straight at the door at 2 m/s with the walk clip playing.
  EXPECT_NEAR(glm::distance(from, walker(*stopA, 0).transform().position()), 1.0f, 0.02f);
  EXPECT_TRUE(walker(*stopA, 0).child(0)->getBehaviour<Animation>()->isPlaying("Walk"));
  // Since the pick-up, 0.5 + (length - 0.6) = length - 0.1 seconds have passed: the walkers are
  // already gone but the clip's end event is still to come. The 0.2 seconds further down cross it.
  world.seconds(kPickClipLength - 0.5 - 0.1);
  EXPECT_FALSE(walker(*stopA, 0).activeInHierarchy());
  EXPECT_FALSE(walker(*stopA, 1).activeInHierarchy());
  EXPECT_TRUE(body().isKinematic);  // still boarding until the clip's end event
  world.seconds(0.2);
  EXPECT_FALSE(body().isKinematic);
  EXPECT_FALSE(carCollider().isTrigger);
  EXPECT_NEAR(cameraYaw(), 0.0f, 1e-3);
  // The marker was used once: standing on its place again serves nothing.
  world.seconds(1);
  EXPECT_FALSE(body().isKinematic);
  // The text stops before the stop's name, so a pick-up of either stop would raise the count.
  EXPECT_EQ(world.logged("Current Passenger is = "), 1);
}

TEST_F(LevelTest, DropOffPaysShowsTheUnreachedStopsAndLetsOnePassengerOut) {
  buildLevel();
  deliverStopA();
  EXPECT_EQ(earning(), kStartEarning + 100);
  EXPECT_EQ(prefs->getInt(flow::keys::kPassenger), 1);
  EXPECT_EQ(hudScript().pointget, kStartEarning + 100);
  EXPECT_TRUE(body().isKinematic);
  EXPECT_NEAR(cameraYaw(), 110.0f, 1e-3);
  EXPECT_TRUE(stopA->getBehaviour<Passenger>()->isReached);
  EXPECT_FALSE(stopA->activeSelf());
  EXPECT_TRUE(stopB->activeSelf());
  EXPECT_TRUE(car().getBehaviour<Animation>()->isPlaying("Passenger Drop"));
  EXPECT_EQ(world->findBehaviour<PassengerExitAI>(), nullptr);

  // The alighting wait holds while the game is paused.
  FreeModeGameManager::instance->pauseFunction();
  world.seconds(5);
  EXPECT_TRUE(body().isKinematic);
  FreeModeGameManager::instance->resumeFunction();
  // The five paused seconds count for nothing. This runs to two frames short of the two-second
  // wait, and the three frames after it cross the end.
  world.seconds(2.0 - 2 * kDt);
  EXPECT_TRUE(body().isKinematic);
  world.frames(3);
  EXPECT_FALSE(body().isKinematic);
  EXPECT_NEAR(cameraYaw(), 0.0f, 1e-3);

  // Collects them all instead of taking the first found, so a second passenger let out would fail
  // the count.
  std::vector<PassengerExitAI*> out;
  world->visit([&](GameObject& o) {
    if (auto* e = o.getBehaviour<PassengerExitAI>()) out.push_back(e);
    return true;
  });
  ASSERT_EQ(out.size(), 1u);
  GameObject& alighting = out[0]->gameObject();
  EXPECT_EQ(alighting.getBehaviour<PassengerEnterAI>(), nullptr);
  EXPECT_EQ(driver().tempDropPassenger.get(), &alighting);
  EXPECT_LT(
      glm::distance(alighting.transform().position(), world->findPath("Vehicle/BackDoor")->transform().position()),
      0.2f);
  // A handle turns false once its object is destroyed, where the plain reference would dangle. The
  // passenger lives about ten seconds: still there at 9.9, gone by 10.1.
  const ObjectRef ref = alighting.handle();
  world.seconds(9.9);
  EXPECT_TRUE(ref);
  world.seconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LevelTest, TwoDeliveriesAddUpButTheLabelKeepsItsStartValue) {
  buildLevel();
  deliverStopA();
  world.seconds(2.5);
  placeVehicle({0, 0, 60});
  world.frames(1);
  EXPECT_FALSE(stopA->activeSelf());  // reached stops stay hidden
  // Waits out the boarding clip, so the vehicle is free again before it is put on stop B's
  // destination.
  world.seconds(kPickClipLength + 0.2);
  placeVehicle({0, 0, 80});
  world.frames(1);
  EXPECT_EQ(earning(), kStartEarning + 200);
  EXPECT_EQ(prefs->getInt(flow::keys::kPassenger), 2);
  EXPECT_EQ(world->findPath("Earning")->getBehaviour<ui::Text>()->text, std::to_string(kStartEarning));
  EXPECT_FALSE(stopA->activeSelf());
  EXPECT_FALSE(stopB->activeSelf());
}

TEST_F(LevelTest, ADestinationMarkerWithNoStopServedIsDrivenOver) {
  buildLevel();
  stopB->findChild("End")->setActive(true);  // a scene fault: left on from the start
  placeVehicle({0, 0, 80});
  world.frames(2);
  EXPECT_FALSE(body().isKinematic);
  EXPECT_EQ(earning(), kStartEarning);
  // Longer than the two-second alighting wait, so a passenger let out by mistake would have
  // appeared by now.
  world.seconds(3);
  EXPECT_EQ(world->findBehaviour<PassengerExitAI>(), nullptr);
  // Nor does a second marker of a stop already delivered pay again.
  deliverStopA();
  world.seconds(2.5);
  // Delivery hid the stop, so both it and its marker must be switched on by hand before the
  // vehicle can meet the marker again. A second payment would show as +200.
  stopA->setActive(true);
  stopA->findChild("End")->setActive(true);
  placeVehicle({0, 0, 40});
  world.frames(2);
  EXPECT_EQ(earning(), kStartEarning + 100);
}

TEST_F(LevelTest, GivingUpAStopPaysNothingAndBringsTheOthersBack) {
  buildLevel();
  boardAndLeave();
  EXPECT_FALSE(stopB->activeSelf());
  hudScript().passengerLost();
  EXPECT_TRUE(stopB->activeSelf());
  EXPECT_FALSE(stopA->activeSelf());
  EXPECT_EQ(earning(), kStartEarning);
  EXPECT_FALSE(body().isKinematic);
  driver().passengerLost();
  // Counts over both calls, the HUD's and the driver's: together they leave one such line.
  EXPECT_EQ(world.logged("Passenger Lost"), 1);
}

}  // namespace
}  // namespace levelplay_test
