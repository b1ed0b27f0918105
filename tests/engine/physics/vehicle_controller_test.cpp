#include "engine/physics/vehicle_controller.h"

#include <gtest/gtest.h>

#include "engine/physics/vehicle_fleet.h"
#include "engine/physics/vehicle_wheel.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// A flat road, and the player's vehicle standing on it facing +Z, settled on its wheels.
class VehicleTest : public PhysicsTest {
 protected:
  GameObject& spawn(const std::string& tuning = "Vehicle2") {
    box("Road", {0, -0.5f, 0}, {2000, 1, 2000});
    GameObject& v = world->createObject("Vehicle");
    v.setTag("Vehicle");
    v.transform().setPosition({0, 1.2f, 0});
    v.addBehaviour<BoxCollider>();
    v.addBehaviour<RigidBody>();
    auto& c = v.addBehaviour<VehicleController>();
    c.tuning = tuning;
    c.player = true;
    vehicle = &v;
    controller = &c;
    controls->set({});
    world.seconds(1);
    start = v.transform().position();
    return v;
  }
  void drive(float throttle, float steer, double s) {
    controls->set({throttle, 0.0f, steer});
    world.seconds(s);
  }
  glm::vec3 moved() const { return vehicle->transform().position() - start; }
  float upright() const { return vehicle->transform().up().y; }
  // A tuning from the table, to vary for a test and store under a new name.
  VehicleTuning tuningOf(const std::string& name) {
    VehicleTunings& table = VehicleFleet::of(*physics).tunings;
    if (!table.loaded()) table.load(defaultVehicleTuningPath(), world->log());
    const VehicleTuning* t = table.find(name);
    return t ? *t : VehicleTuning{};
  }
  void press(float brake, double s) {
    controls->set({0.0f, brake, 0.0f});
    world.seconds(s);
  }

  GameObject* vehicle = nullptr;
  VehicleController* controller = nullptr;
  glm::vec3 start{0.0f};
};

TEST_F(VehicleTest, SettlesOnItsWheels) {
  spawn();
  EXPECT_EQ(controller->wheelsOnGround(), 4);
  EXPECT_GT(upright(), 0.999f);
  EXPECT_LT(glm::length(moved()), 0.05f);
  EXPECT_EQ(vehicle->getBehaviour<RigidBody>()->mass, 1250.0f);  // taken from the tuning
  EXPECT_EQ(vehicle->getBehaviour<BoxCollider>()->size, glm::vec3(1.8f, 1.3f, 4.4f));
}

TEST_F(VehicleTest, FullThrottlePushesHardestFromStandstillAndKeepsGaining) {
  spawn();
  drive(1, 0, 3);
  // The sedan reaches 50 km/h in about four seconds, straight ahead.
  EXPECT_GT(moved().z, 12.0f);
  EXPECT_LT(moved().z, 24.0f);
  EXPECT_LT(std::abs(moved().x), 0.3f);
  EXPECT_GT(controller->speed, 9.0f);
  EXPECT_LT(controller->speed, 14.0f);
  // Power over speed, drag and rolling: each later stretch gains less, but speed still grows.
  float last = controller->speed, lastGain = last;
  for (int stretch = 0; stretch < 3; ++stretch) {
    drive(1, 0, 5);
    const float gain = controller->speed - last;
    EXPECT_GT(gain, 0.3f) << "stretch " << stretch;
    EXPECT_LT(gain, lastGain) << "stretch " << stretch;
    last = controller->speed;
    lastGain = gain;
  }
}

TEST_F(VehicleTest, SteerRightTurnsTowardPlusXWithABelievableRadius) {
  spawn();
  drive(1, 1, 2);
  EXPECT_GT(moved().x, 1.0f);
  EXPECT_GT(moved().z, 1.0f);
  const glm::vec3 f = vehicle->transform().forward();
  EXPECT_GT(f.x, 0.5f);  // heading has swung from +Z toward +X
  EXPECT_GT(upright(), 0.95f);
  // Keep circling: the turning circle of a car, a few metres across, not a spin on the spot.
  glm::vec3 lo = vehicle->transform().position(), hi = lo;
  for (int i = 0; i < 600; ++i) {
    world.frames(1);
    lo = glm::min(lo, vehicle->transform().position());
    hi = glm::max(hi, vehicle->transform().position());
  }
  // Less lock at speed: a wider circle than at walking pace, but a circle.
  const float across = hi.x - lo.x;
  EXPECT_GT(across, 6.0f);
  EXPECT_LT(across, 60.0f);
}

TEST_F(VehicleTest, FullLockAtSpeedDoesNotTipOver) {
  spawn();
  drive(1, 0, 3);
  float lowest = 1.0f;
  controls->set({1, 0, 1});
  for (int i = 0; i < 600; ++i) {
    world.frames(1);
    lowest = std::min(lowest, upright());
  }
  EXPECT_GT(lowest, 0.9f);
  EXPECT_EQ(controller->wheelsOnGround(), 4);
  // Circling, not sliding off: it stays within a small area.
  EXPECT_LT(glm::length(glm::vec2(moved().x, moved().z)), 60.0f);
}

TEST_F(VehicleTest, ReversesAndBrakesWhenThrottleOpposesMotion) {
  spawn();
  drive(-1, 0, 3);
  EXPECT_LT(moved().z, -3.0f);
  EXPECT_LT(controller->speed, -3.0f);
  EXPECT_GE(controller->speed, -5.5f);  // capped at the reverse speed

  drive(1, 0, 3);
  drive(-1, 0, 0.5);  // throttle against the motion brakes first
  EXPECT_GT(controller->speed, 0.0f);
  EXPECT_LT(controller->speed, 14.0f);
}

// A vehicle left standing falls asleep like any resting body; the first press of a pedal wakes it, and it
// pulls away exactly as one that never slept.
TEST_F(VehicleTest, AVehicleAsleepAtRestRespondsAtOnceToThePedals) {
  spawn();
  drive(1, 0, 1);
  const glm::vec3 fresh = moved();
  const float freshSpeed = controller->speed;
  world->unloadScene();
  spawn();
  world.seconds(5);
  ASSERT_TRUE(vehicle->getBehaviour<RigidBody>()->sleeping()) << "asleep after resting";
  start = vehicle->transform().position();
  drive(1, 0, 1);
  EXPECT_NEAR(moved().z, fresh.z, 0.05f);
  EXPECT_NEAR(controller->speed, freshSpeed, 0.05f);
  press(1, 3);  // stopped and held
  controls->set({});
  world.seconds(4);
  ASSERT_TRUE(vehicle->getBehaviour<RigidBody>()->sleeping());
  press(1, 1);  // the brake at a standstill reverses: it wakes the vehicle too
  EXPECT_LT(controller->speed, -0.5f);
}

TEST_F(VehicleTest, BrakeStopsAndHoldsAndOnlyAFreshPressAtAStandstillReverses) {
  spawn();
  drive(1, 0, 2);
  press(1, 2);  // pressed while moving: brakes to a stop...
  EXPECT_NEAR(controller->speed, 0.0f, 0.05f);
  const glm::vec3 stopped = vehicle->transform().position();
  press(1, 3);  // ...and, held on, keeps it standing
  EXPECT_LT(glm::length(vehicle->transform().position() - stopped), 0.05f);
  EXPECT_NEAR(controller->speed, 0.0f, 0.05f);
  press(0, 0.1);
  press(1, 2);  // released and pressed again at a standstill: backwards, up to the reverse speed
  EXPECT_LT(controller->speed, -2.0f);
  EXPECT_GE(controller->speed, -5.2f);
  EXPECT_LT(moved().z - (stopped - start).z, -1.0f);
  press(0, 0.1);
  press(1, 1);  // a press while rolling backwards brakes
  EXPECT_NEAR(controller->speed, 0.0f, 0.05f);
}

TEST_F(VehicleTest, BrakingIsLimitedByGrip) {
  struct Case {
    float braking;  // asked, m/s²
    float expected;
  };
  // The sedan's tyres hold about 1 g: a gentle brake is what it asks, a hard one what grip allows.
  const Case cases[] = {{4.0f, 4.0f}, {9.0f, 9.0f}, {30.0f, 9.81f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.braking);
    world->unloadScene();
    VehicleTuning t = tuningOf("Vehicle2");
    t.braking = c.braking;
    t.engineBraking = 0.0f;
    VehicleFleet::of(*physics).tunings.set("Braking", t);
    spawn("Braking");
    drive(1, 0, 4);
    const float before = controller->speed;
    press(1, 0.5);
    const float decel = (before - controller->speed) / 0.5f;
    EXPECT_NEAR(decel, c.expected, 0.12f * c.expected);
  }
}

TEST_F(VehicleTest, SteeringLockFallsWithSpeedNotWithTheShareOfTopSpeed) {
  // Two vehicles alike but for the engine: at the same speed, the same lock.
  VehicleTuning slow = tuningOf("Vehicle2");
  VehicleTuning fast = slow;
  slow.topSpeed = 15.0f;
  fast.enginePower *= 2.0f;
  VehicleFleet::of(*physics).tunings.set("Slow", slow);
  VehicleFleet::of(*physics).tunings.set("Fast", fast);
  float lock[2][2];
  const char* names[2] = {"Slow", "Fast"};
  for (int n = 0; n < 2; ++n) {
    world->unloadScene();
    spawn(names[n]);
    controls->set({0.3f, 0, 1});
    world.seconds(1);
    lock[n][0] = controller->steerAngle();  // walking pace: full lock
    while (controller->speed < 13.0f) drive(1, 0, 0.02);
    controls->set({0, 0, 1});
    world.frames(30);
    lock[n][1] = controller->steerAngle();
  }
  EXPECT_NEAR(lock[0][0], slow.steerAngle, 0.5f);
  EXPECT_NEAR(lock[1][0], slow.steerAngle, 0.5f);
  EXPECT_LT(lock[0][1], lock[0][0] * 0.7f);
  EXPECT_NEAR(lock[0][1], lock[1][1], 0.5f);
}

TEST_F(VehicleTest, WheelsBridgeACrackBetweenRoadSlabs) {
  spawn();
  // Two slabs laid end to end with a crack of a hand's width between them, 40 m ahead.
  box("Slab A", {0, -0.5f, 10}, {12, 1, 60});
  box("Slab B", {0, -0.5f, 70.1f}, {12, 1, 60});
  world->destroy(*world->find("Road"));
  world.frames(2);
  const float restHeight = vehicle->transform().position().y;
  int missing = 0;
  while (vehicle->transform().position().z < 44.0f && world->time().gameTime < 60) {
    controls->set({controller->speed < 2.0f ? 0.5f : 0.0f, 0, 0});  // walking pace across the crack
    world.frames(1);
    missing += 4 - controller->wheelsOnGround();
  }
  EXPECT_EQ(missing, 0);
  EXPECT_NEAR(vehicle->transform().position().y, restHeight, 0.03f);
}

TEST_F(VehicleTest, AtASteadySpeedTheDrawnVehicleAdvancesEveryFrame) {
  spawn();
  drive(1, 0, 3);
  float last = vehicle->transform().drawnPosition().z;
  for (int i = 0; i < 120; ++i) {
    controls->set({controller->speed < 10.0f ? 1.0f : 0.3f, 0, 0});
    world.frames(1);
    const float drawn = vehicle->transform().drawnPosition().z;
    EXPECT_GT(drawn, last + 0.1f) << "frame " << i;  // 10 m/s is about 0.17 m a frame
    last = drawn;
  }
}

TEST_F(VehicleTest, ReleasingRollsToAStop) {
  spawn();
  drive(1, 0, 3);
  const float atRelease = vehicle->transform().position().z;
  drive(0, 0, 20);
  EXPECT_NEAR(controller->speed, 0.0f, 0.05f);
  EXPECT_GT(vehicle->transform().position().z - atRelease, 20.0f);  // rolled on, not stopped dead
}

TEST_F(VehicleTest, KinematicVehicleStandsStillAndDrivesOnWhenReleased) {
  spawn();
  drive(1, 0, 1);
  auto* body = vehicle->getBehaviour<RigidBody>();
  body->setKinematic(true);
  vehicle->getBehaviour<BoxCollider>()->setTrigger(true);
  const glm::vec3 held = vehicle->transform().position();
  drive(1, 1, 2);
  EXPECT_EQ(vehicle->transform().position(), held);
  EXPECT_EQ(controller->speed, 0.0f);
  body->setKinematic(false);
  vehicle->getBehaviour<BoxCollider>()->setTrigger(false);
  drive(1, 0, 2);
  EXPECT_GT(glm::length(vehicle->transform().position() - held), 3.0f);
}

TEST_F(VehicleTest, WheelsLookThroughTriggersAndStopMarkers) {
  spawn();
  const float restHeight = vehicle->transform().position().y;
  // A stop marker and a checkpoint volume ahead, both triggers lying on the road.
  box("Marker", {0, 0.01f, 10}, {3, 0.02f, 3}, true);
  box("Checkpoint", {0, 1, 20}, {6, 2, 2}, true);
  float lowest = restHeight, highest = restHeight;
  controls->set({0.5f, 0, 0});
  for (int i = 0; i < 300; ++i) {
    world.frames(1);
    EXPECT_EQ(controller->wheelsOnGround(), 4);
    lowest = std::min(lowest, vehicle->transform().position().y);
    highest = std::max(highest, vehicle->transform().position().y);
  }
  EXPECT_GT(moved().z, 22.0f);
  EXPECT_LT(highest - lowest, 0.1f);
}

TEST_F(VehicleTest, HittingAStaticObstacleIsASolidContact) {
  spawn();
  GameObject& wall = box("Wall", {0, 1, 12}, {8, 2, 1});
  wall.setTag("Hardle");
  auto& log = recorder(*vehicle);
  drive(1, 0, 3);
  EXPECT_EQ(log.events, std::vector<std::string>{"enter:Wall"});
  EXPECT_LT(vehicle->transform().position().z, 12.0f);
}

TEST_F(VehicleTest, EveryTuningDrivesLikeACar) {
  for (int n = 1; n <= 8; ++n) {
    const std::string name = "Vehicle" + std::to_string(n);
    SCOPED_TRACE(name);
    world->unloadScene();
    spawn(name);
    ASSERT_NE(VehicleFleet::of(*physics).tunings.find(name), nullptr);
    EXPECT_EQ(controller->wheelsOnGround(), 4);
    drive(1, 0, 3);
    EXPECT_GT(moved().z, 4.0f);
    EXPECT_LT(std::abs(moved().x), 0.5f);
    drive(1, 1, 4);
    EXPECT_GT(moved().x, 2.0f);
    EXPECT_GT(upright(), 0.9f);
  }
}

TEST_F(VehicleTest, ThePlayersControlsReachOnlyThePlayersVehicle) {
  spawn();
  GameObject& other = world->createObject("Other");
  other.transform().setPosition({10, 1.2f, 0});
  other.addBehaviour<BoxCollider>();
  other.addBehaviour<RigidBody>();
  auto& own = other.addBehaviour<VehicleController>();
  own.controls = {0.0f, 1.0f, 0.0f};
  controls->set({0.5f, 0.0f, 0.25f});
  world.frames(2);
  EXPECT_EQ(controller->controls, (VehicleControls{0.5f, 0.0f, 0.25f}));
  EXPECT_EQ(own.controls, (VehicleControls{0.0f, 1.0f, 0.0f}));
}

TEST_F(VehicleTest, KeyboardOverridesHeldControlsWhileAKeyIsDown) {
  controls->set({0.3f, 0.0f, -0.2f});
  world.frames(1);
  EXPECT_EQ(controls->current(), (VehicleControls{0.3f, 0.0f, -0.2f}));
  input->setKey("w", true);
  input->setKey("right", true);
  world.frames(1);
  EXPECT_EQ(controls->current(), (VehicleControls{1.0f, 0.0f, 1.0f}));
  input->setKey("w", false);
  input->setKey("right", false);
  input->setKey("space", true);
  world.frames(1);
  EXPECT_EQ(controls->current(), (VehicleControls{0.0f, 1.0f, 0.0f}));
  input->setKey("space", false);
  world.frames(1);
  EXPECT_EQ(controls->current(), (VehicleControls{0.3f, 0.0f, -0.2f}));
}

TEST_F(VehicleTest, UnknownTuningFallsBackToDefaultsWithALogLine) {
  const std::vector<std::string>& lines = world.logLines();
  spawn("NoSuchVehicle");
  EXPECT_EQ(controller->wheelsOnGround(), 4);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("NoSuchVehicle"), std::string::npos);
}

// The wheel models roll forward by the distance over their radius, and only the steered ones follow the
// lock; a body moved by its transform rolls its wheels by how far it moved, but not when it is put elsewhere.
TEST_F(VehicleTest, WheelModelsRollAndSteerWithTheVehicle) {
  spawn();
  auto wheel = [&](const char* name, bool steers, GameObject& on) -> VehicleWheel& {
    GameObject& w = world->createObject(name, &on);
    w.transform().setLocalEulerAngles({0, 0, 90});
    auto& b = w.addBehaviour<VehicleWheel>();
    b.steers = steers;
    b.radius = 0.5f;
    return b;
  };
  VehicleWheel& front = wheel("Front", true, *vehicle);
  VehicleWheel& rear = wheel("Rear", false, *vehicle);
  world.frames(1);
  const glm::vec3 from = vehicle->transform().position();
  drive(1, 1, 0.5);
  const float metres = glm::dot(vehicle->transform().position() - from, vehicle->transform().forward());
  const float turns = glm::degrees(metres / 0.5f);
  EXPECT_NEAR(std::fmod(turns, 360.0f), rear.spinDegrees(), 8.0f);
  // The rear axle stays along the vehicle's X; the front wheel heads toward +X by the lock (the heading
  // across the axle, whichever way the axle points).
  const glm::vec3 rearAxle = rear.transform().localRotation() * glm::vec3(0, 1, 0);
  const glm::vec3 frontAxle = front.transform().localRotation() * glm::vec3(0, 1, 0);
  EXPECT_NEAR(std::abs(rearAxle.x), 1.0f, 1e-4f);
  ASSERT_GT(controller->steerAngle(), 5.0f);
  EXPECT_NEAR(glm::degrees(std::atan(frontAxle.z / -frontAxle.x)), controller->steerAngle(), 0.5f);

  GameObject& car = world->createObject("Car");
  VehicleWheel& pushed = wheel("Wheel", false, car);
  world.frames(1);
  car.transform().setPosition({0, 0, 0.5f});
  world.frames(1);
  EXPECT_NEAR(pushed.spinDegrees(), glm::degrees(1.0f), 1e-3f);
  car.transform().setPosition({0, 0, 50});
  world.frames(1);
  EXPECT_NEAR(pushed.spinDegrees(), glm::degrees(1.0f), 1e-3f);
}

}  // namespace
}  // namespace physics_test
