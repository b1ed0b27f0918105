#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/capsule_collider.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// --- ray casts ---

TEST_F(PhysicsTest, RayDownFromVehicleFindsMarkerThenRoadOnceMarkerIsInactive) {
  road();
  GameObject& marker = box("Marker", {0, 0.01f, 0}, {3, 0.02f, 3}, true);
  marker.setTag("PassengerStart");
  GameObject& vehicle = box("Vehicle", {0, 1.0f, 0}, {1.8f, 1.2f, 4.2f});
  vehicle.addBehaviour<RigidBody>();
  const glm::vec3 down = -vehicle.transform().up();

  auto hit = physics->rayCast(vehicle.transform().position(), down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &marker);
  EXPECT_NEAR(hit->distance, 0.98f, 1e-3f);
  EXPECT_NEAR(hit->point.y, 0.02f, 1e-3f);

  marker.setActive(false);
  hit = physics->rayCast(vehicle.transform().position(), down);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Road");
  EXPECT_NEAR(hit->distance, 1.0f, 1e-3f);

  marker.setActive(true);
  EXPECT_EQ(physics->rayCast(vehicle.transform().position(), down)->object, &marker);
}

TEST_F(PhysicsTest, RayFromInsideAColliderSkipsIt) {
  struct Case {
    const char* what;
    glm::vec3 origin;
    float length;
    const char* expected;  // nullptr: no hit
  };
  box("Crate", {0, 0, 0}, {2, 2, 2});
  box("Wall", {0, 0, 10}, {10, 10, 1});
  const Case cases[] = {
      {"inside the crate, unbounded", {0, 0, 0}, PhysicsWorld::kUnbounded, "Wall"},
      {"inside the crate, too short for the wall", {0, 0, 0}, 5.0f, nullptr},
      {"behind the crate", {0, 0, -5}, PhysicsWorld::kUnbounded, "Crate"},
      {"behind the crate, too short", {0, 0, -5}, 3.0f, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = physics->rayCast(c.origin, {0, 0, 1}, c.length);
    if (!c.expected) {
      EXPECT_FALSE(hit);
    } else {
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->object->name(), c.expected);
    }
  }
}

TEST_F(PhysicsTest, RaySeesChildCollidersOfABodyAndSkipsTheOneItStartsIn) {
  GameObject& car = box("Car", {0, 1, 0}, {2, 1, 4});
  car.addBehaviour<RigidBody>().setKinematic(true);
  GameObject& roof = box("Roof", {0, 1, 0}, {2, 0.2f, 2}, false, &car);
  auto hit = physics->rayCast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &roof);
  EXPECT_EQ(hit->collider->attachedBody(), car.getBehaviour<RigidBody>());
  hit = physics->rayCast({0, 1, 0}, {0, 1, 0});  // from inside the car's own box: the roof above
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &roof);
}

TEST_F(PhysicsTest, RayFindsAGroundSlabFarFromItsCentre) {
  // Short rays far out on a slab thousands of metres across, as wheel rays are: every one lands on top.
  box("Ground", {0, -0.5f, 0}, {6000, 1, 6000});
  for (float z : {0.0f, 150.0f, 700.0f, 2000.0f, 2990.0f}) {
    SCOPED_TRACE(z);
    auto hit = physics->rayCast({0.8f, 0.6f, z}, {0, -1, 0}, 0.7f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  }
}

// --- drawn poses ---

TEST_F(PhysicsTest, MovingBodyIsDrawnBlendedBetweenStepsAndAdvancesEveryFrame) {
  physics->setGravity({0, 0, 0});
  GameObject& puck = ball("Puck", {0, 0, 0}, 0.5f);
  world.frames(1);
  puck.getBehaviour<RigidBody>()->setVelocity({0, 0, 10});
  // 50 Hz steps under 60 Hz frames: one frame in six runs no step, yet the drawn puck moves in each.
  float last = puck.transform().drawnPosition().z;
  for (int i = 0; i < 60; ++i) {
    world.frames(1);
    const float drawn = puck.transform().drawnPosition().z;
    const float simulated = puck.transform().position().z;
    EXPECT_GT(drawn, last + 0.05f) << "frame " << i;
    EXPECT_LE(drawn, simulated + 1e-4f);
    EXPECT_GE(drawn, simulated - 10.0f * 0.02f - 1e-4f);  // at most one step behind
    last = drawn;
  }
  // Code that moves the body wins at once: drawn where it was put, not somewhere on the way.
  puck.transform().setPosition({5, 0, 0});
  EXPECT_EQ(puck.transform().drawnPosition(), glm::vec3(5, 0, 0));
  EXPECT_EQ(puck.transform().drawnToWorld()[3], glm::vec4(5, 0, 0, 1));
}

// Put somewhere by code, or carried by what it hangs from, a moving body is drawn there from that frame
// on, also through a frame that runs no physics step (one in six here), and moves on from there.
TEST_F(PhysicsTest, ABodyPutElsewhereIsDrawnThereInTheFramesAfter) {
  physics->setGravity({0, 0, 0});
  GameObject& holder = world->createObject("Holder");
  GameObject& puck = ball("Puck", {0, 0, 0}, 0.5f);
  puck.setParent(&holder, true);
  world.frames(1);
  auto& body = *puck.getBehaviour<RigidBody>();
  for (int phase = 0; phase < 6; ++phase) {
    SCOPED_TRACE(phase);
    body.setVelocity({0, 0, 10});
    world.frames(1);  // five frames a round: each round moves at another point of the steps' rhythm
    const float step = 10.0f * static_cast<float>(phase + 1);
    if (phase % 2 == 1) {
      holder.transform().setPosition(holder.transform().position() + glm::vec3(step, 0, 0));
    } else {
      puck.transform().setPosition(puck.transform().position() + glm::vec3(step, 0, 0));
    }
    const float x = puck.transform().position().x;
    EXPECT_NEAR(puck.transform().drawnPosition().x, x, 1e-4f);
    for (int frame = 0; frame < 3; ++frame) {
      world.frames(1);
      EXPECT_NEAR(puck.transform().drawnPosition().x, x, 1e-4f) << "frame " << frame;
      EXPECT_NEAR(puck.transform().drawnToWorld()[3].x, x, 1e-4f) << "frame " << frame;
      EXPECT_LE(puck.transform().drawnPosition().z, puck.transform().position().z + 1e-4f);
    }
  }
}

TEST_F(PhysicsTest, CentreOfMassMovesTheBalanceNotTheObject) {
  road();
  GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  auto& body = crate.addBehaviour<RigidBody>();
  body.setCenterOfMass({0, -0.3f, 0});
  world.seconds(1);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);  // resting on its box, not sunk by the offset
  crate.transform().setPosition({3, 2, 0});                  // teleported by code
  world.frames(3);
  EXPECT_NEAR(crate.transform().position().x, 3.0f, 1e-4f);
  EXPECT_LT(crate.transform().position().y, 2.0f);  // falling from where it was put
  EXPECT_GT(crate.transform().position().y, 1.9f);
}

// --- triggers ---

TEST_F(PhysicsTest, DynamicBodyFallingThroughStaticVolumeEntersAndLeavesOnce) {
  road();
  GameObject& volume = box("Volume", {0, 3, 0}, {4, 1, 4}, true);
  GameObject& rock = ball("Rock", {0, 6, 0}, 0.3f);
  auto& volumeLog = recorder(volume);
  auto& rockLog = recorder(rock);
  world.seconds(3);
  EXPECT_EQ(volumeLog.events, (std::vector<std::string>{"trigger:Rock", "leave:Rock"}));
  EXPECT_EQ(rockLog.events, (std::vector<std::string>{"trigger:Volume", "leave:Volume", "enter:Road"}));
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformEntersAndLeavesVolumes) {
  struct Case {
    const char* what;
    bool moverTrigger;
    bool volumeTrigger;
    bool volumeKinematic;  // a body of its own (a frozen vehicle) rather than a static volume
    bool colliderOnChild;  // the mover's collider sits on a child of its body
  };
  const Case cases[] = {
      {"traffic car through a static trigger", false, true, false, false},
      {"trigger car through a static solid", true, false, false, false},
      {"walker trigger into a frozen vehicle turned trigger", true, true, true, false},
      {"car whose collider is on a child", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->unloadScene();
    GameObject& volume = box("Volume", {0, 0, 0}, {2, 2, 2});
    if (c.volumeKinematic) kinematicBody(volume);
    volume.getBehaviour<BoxCollider>()->setTrigger(c.volumeTrigger);  // at run time, after it is in the world
    GameObject& car = world->createObject("Car");
    car.transform().setPosition({-6, 0, 0});
    kinematicBody(car);
    GameObject& shape = c.colliderOnChild ? box("Body", {0, 0, 0}, {1, 1, 1}, c.moverTrigger, &car) : car;
    if (!c.colliderOnChild) {
      auto& col = car.addBehaviour<BoxCollider>();
      col.setTrigger(c.moverTrigger);
    }
    auto& carLog = recorder(car);
    auto& volumeLog = recorder(volume);
    for (int i = 0; i < 120; ++i) {
      car.transform().translate({0.1f, 0, 0});
      world.frames(1);
    }
    EXPECT_EQ(volumeLog.events, (std::vector<std::string>{"trigger:" + shape.name(), "leave:" + shape.name()}));
    EXPECT_EQ(carLog.events, (std::vector<std::string>{"trigger:Volume", "leave:Volume"}));
  }
}

// A traffic car moved by its transform once a frame: Bullet sees it sweep through each frame's move at the
// car's own speed, whatever the frame rate, rather than a frame's move in one step and none in the next.
TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformHasItsRealVelocityInEveryStep) {
  for (double dt : {1.0 / 60, 1.0 / 30, 1.0 / 144}) {
    SCOPED_TRACE(dt);
    world->unloadScene();
    GameObject& car = box("Car", {0, 0.5f, 0}, {1.8f, 1, 4});
    auto& body = kinematicBody(car);
    world.frames(2, dt);
    for (int i = 0; i < 40; ++i) {
      const auto before = physics->stepCount();
      car.transform().translate({0, 0, 10.0f * static_cast<float>(dt)});
      world.frames(1, dt);
      if (physics->stepCount() != before && i > 1) {
        EXPECT_NEAR(body.velocity().z, 10.0f, 0.01f) << "frame " << i;
      }
    }
  }
}

// A long hitch moves a traffic car 2 units in one frame; a ball just ahead of it is pushed on, not left
// behind inside or past the car.
TEST_F(PhysicsTest, AKinematicBodyMovedFarInOneFrameSweepsInsteadOfTunnelling) {
  road();
  GameObject& car = box("Car", {0, 0.5f, 0}, {1.8f, 1, 4});
  kinematicBody(car);
  GameObject& rock = ball("Rock", {1.5f, 0.5f, 0}, 0.5f);
  world.frames(5);
  car.transform().setPosition({2.5f, 0.5f, 0});
  world.frames(1, 0.2);
  EXPECT_GT(rock.transform().position().x, 2.5f + 0.9f) << "ahead of the car's front";
}

TEST_F(PhysicsTest, TwoStaticCollidersNeverMeet) {
  auto& a = recorder(box("A", {0, 0, 0}, {2, 2, 2}, true));
  auto& b = recorder(box("B", {0.5f, 0, 0}, {2, 2, 2}));
  world.frames(10);
  EXPECT_TRUE(a.events.empty());
  EXPECT_TRUE(b.events.empty());
}

// --- solid contacts ---

TEST_F(PhysicsTest, CollisionEnterOncePerContactAndAgainAfterLeaving) {
  auto& roadLog = recorder(road());
  GameObject& rock = ball("Rock", {0, 1, 0}, 0.5f);
  auto& rockLog = recorder(rock);
  world.seconds(2);  // lands and rests
  EXPECT_EQ(rockLog.events, std::vector<std::string>{"enter:Road"});
  EXPECT_EQ(roadLog.events, std::vector<std::string>{"enter:Rock"});
  rock.getBehaviour<RigidBody>()->addImpulse({0, 6, 0});
  world.seconds(3);  // off the road and back
  EXPECT_EQ(rockLog.count("enter:Road"), 2);
  EXPECT_EQ(roadLog.count("enter:Rock"), 2);
}

TEST_F(PhysicsTest, ContactThatBeginsAndEndsWithinOneFrameIsReported) {
  GameObject& ground = road();
  GameObject& rock = ball("Rock", {0, 0.6f, 0}, 0.5f);
  auto& rockLog = recorder(rock);
  auto* body = rock.getBehaviour<RigidBody>();
  // Restitution is no setting of ours; make both sides bouncy straight in Bullet.
  for (const Collider* c : {static_cast<const Collider*>(ground.getBehaviour<BoxCollider>()),
                            static_cast<const Collider*>(rock.getBehaviour<SphereCollider>())})
    physics->bulletObject(*c)->setRestitution(1.0f);
  body->setVelocity({0, -8, 0});
  world->step(0.2);  // ten steps: down, touch, bounce back up
  EXPECT_EQ(rockLog.events, std::vector<std::string>{"enter:Road"});
  EXPECT_GT(body->velocity().y, 0.0f);
  EXPECT_GT(rock.transform().position().y, 0.6f);
}

TEST_F(PhysicsTest, BodyDeactivatedOrDestroyedWhileTouching) {
  auto& roadLog = recorder(road());
  GameObject& rock = ball("Rock", {0, 0.5f, 0}, 0.5f);
  world.seconds(1);
  ASSERT_EQ(roadLog.count("enter:Rock"), 1);

  rock.setActive(false);
  world.seconds(1);
  EXPECT_FALSE(physics->rayCast({0, 5, 0}, {0, -1, 0})->object == &rock);
  rock.setActive(true);  // back in the world while touching: a new contact
  world.seconds(1);
  EXPECT_EQ(roadLog.count("enter:Rock"), 2);

  world->destroy(rock);
  world.seconds(1);
  EXPECT_EQ(roadLog.events.size(), 2u);
  EXPECT_EQ(physics->rayCast({0, 5, 0}, {0, -1, 0})->object->name(), "Road");
}

TEST_F(PhysicsTest, ColliderSwitchedToTriggerMidContactStopsSolidContacts) {
  GameObject& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  box("Basement", {0, -20.5f, 0}, {10, 1, 10});
  auto& floorLog = recorder(floor);
  GameObject& rock = ball("Rock", {0, 0.5f, 0}, 0.5f);
  auto& rockLog = recorder(rock);
  world.seconds(1);
  ASSERT_EQ(rockLog.events, std::vector<std::string>{"enter:Floor"});

  floor.getBehaviour<BoxCollider>()->setTrigger(true);
  world.seconds(1);
  EXPECT_EQ(rockLog.events, (std::vector<std::string>{"enter:Floor", "trigger:Floor", "leave:Floor"}));
  EXPECT_EQ(floorLog.count("enter:Rock"), 1);
  EXPECT_LT(rock.transform().position().y, -0.5f);  // it fell through
}

TEST_F(PhysicsTest, EventsReachTheColliderObjectAndItsBodyObject) {
  road();
  GameObject& cart = world->createObject("Cart");
  cart.transform().setPosition({0, 2, 0});
  cart.addBehaviour<RigidBody>();
  GameObject& wheel = box("Wheel", {0, -0.5f, 0}, {1, 0.4f, 1}, false, &cart);
  auto& cartLog = recorder(cart);
  auto& wheelLog = recorder(wheel);
  world.seconds(2);
  EXPECT_EQ(cartLog.events, std::vector<std::string>{"enter:Road"});
  EXPECT_EQ(wheelLog.events, std::vector<std::string>{"enter:Road"});
  EXPECT_NEAR(cart.transform().position().y, 0.7f, 0.05f);  // resting on its child collider
}

// --- bodies ---

TEST_F(PhysicsTest, BodySwitchedToKinematicStopsAtOnce) {
  for (bool throughField : {false, true}) {
    SCOPED_TRACE(throughField ? "field written straight" : "setter");
    world->unloadScene();
    road();
    GameObject& rock = ball("Rock", {0, 0.5f, 0}, 0.5f);
    auto* body = rock.getBehaviour<RigidBody>();
    body->setFreezeRotation(true);
    world.frames(10);
    body->setVelocity({10, 0, 0});
    world.frames(5);
    if (throughField) {
      body->isKinematic = true;
      world.frames(1);  // picked up before the next step
    } else {
      body->setKinematic(true);
    }
    const glm::vec3 held = rock.transform().position();
    world.frames(30);
    EXPECT_EQ(rock.transform().position(), held);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    body->setKinematic(false);
    world.frames(30);
    EXPECT_NEAR(rock.transform().position().x, held.x, 0.05f);  // released from rest
  }
}

TEST_F(PhysicsTest, RigidBodyAddedAtRunTimeTakesTheObjectsCollider) {
  road();
  GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
  world.seconds(0.5);
  EXPECT_EQ(crate.transform().position().y, 3.0f);
  crate.addBehaviour<RigidBody>();
  world.seconds(2);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, StepsFollowGameTime) {
  struct Case {
    double timeScale;
    std::uint64_t steps;  // over one real second at 60 frames
  };
  for (const Case c : {Case{1.0, 50}, Case{0.3, 15}, Case{0.0, 0}}) {
    SCOPED_TRACE(c.timeScale);
    world->unloadScene();
    world->time().timeScale = c.timeScale;
    GameObject& rock = ball("Rock", {0, 10, 0}, 0.5f);
    const std::uint64_t before = physics->stepCount();
    world.frames(60);
    EXPECT_NEAR(static_cast<double>(physics->stepCount() - before), static_cast<double>(c.steps), 1.0);
    if (c.timeScale == 0.0) {
      EXPECT_EQ(rock.transform().position().y, 10.0f);
    }
  }
}

TEST_F(PhysicsTest, StaticColliderMovedByCodeIsReadBeforeTheStep) {
  GameObject& gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  GameObject& walker = box("Walker", {5, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  kinematicBody(walker);
  auto& log = recorder(walker);
  world.frames(2);
  EXPECT_TRUE(log.events.empty());
  gate.transform().setPosition({5, 0, 0});
  world.frames(2);
  EXPECT_EQ(log.events, std::vector<std::string>{"trigger:Gate"});
  EXPECT_EQ(physics->rayCast({5, 5, 0}, {0, -1, 0})->object, &gate);  // ray casts see it there too
}

// However a setting is written, the next step has it, and a collider written and then switched off leaves
// nothing behind.
TEST_F(PhysicsTest, SettingsWrittenAnyWayReachTheNextStep) {
  const TypeInfo& boxType = *world.registry.find("BoxCollider");
  struct Case {
    const char* how;
    std::function<void(BoxCollider&)> write;
  };
  const Case cases[] = {
      {"straight from C++",
       [](BoxCollider& c) {
         c.size = {5, 1, 1};
       }},
      {"through the registry (scene data, a script's set)",
       [&](BoxCollider& c) { boxType.field("size")->set(c, glm::vec3(5, 1, 1)); }},
      {"a clone of the written one",
       [&](BoxCollider& c) {
         c.size = {5, 1, 1};
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.how);
    world->unloadScene();
    GameObject& wall = box("Wall", {0, 0, 0}, {1, 1, 1});
    world.frames(1);
    EXPECT_FALSE(physics->rayCast({2, 5, 0}, {0, -1, 0}));
    k.write(*wall.getBehaviour<BoxCollider>());
    GameObject& hit = std::string(k.how).starts_with("a clone") ? world->clone(wall) : wall;
    if (&hit != &wall) wall.setActive(false);
    world.frames(1);
    ASSERT_TRUE(physics->rayCast({2, 5, 0}, {0, -1, 0}));
    EXPECT_EQ(physics->rayCast({2, 5, 0}, {0, -1, 0})->object, &hit);
  }
  // Bodies: the mass written straight is the one Bullet weighs.
  GameObject& rock = ball("Rock", {0, 5, 0}, 0.5f);
  world.frames(1);
  rock.getBehaviour<RigidBody>()->mass = 4.0f;
  world.frames(1);
  EXPECT_FLOAT_EQ(1.0f / rock.getBehaviour<RigidBody>()->bulletBody()->getInvMass(), 4.0f);
  // Written, then gone before the step.
  GameObject& gone = box("Gone", {0, 0, 9}, {1, 1, 1});
  world.frames(1);
  gone.getBehaviour<BoxCollider>()->center = {0, 0, 1};
  gone.transform().setPosition({0, 0, 8});
  world->destroy(gone);
  world.frames(2);
  EXPECT_FALSE(physics->rayCast({0, 5, 9}, {0, -1, 0}));
}

TEST_F(PhysicsTest, StaticColliderFollowsItsParentAndANewParent) {
  GameObject& holder = world->createObject("Holder");
  GameObject& gate = box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  gate.setParent(&holder);
  world.frames(1);
  holder.transform().setPosition({0, 0, 10});  // only the parent moves
  world.frames(1);
  EXPECT_EQ(physics->rayCast({0, 5, 10}, {0, -1, 0})->object, &gate);
  GameObject& town = world->createObject("Town");
  holder.setParent(&town);  // keeps its place
  world.frames(1);
  town.transform().setPosition({0, 0, 30});  // two levels up
  world.frames(1);
  EXPECT_EQ(physics->rayCast({0, 5, 40}, {0, -1, 0})->object, &gate);
  GameObject& other = world->createObject("Other");
  other.transform().setPosition({20, 0, 0});
  gate.setParent(&other, false);  // keeps its local placement: moves to x = 20
  world.frames(1);
  EXPECT_EQ(physics->rayCast({20, 5, 0}, {0, -1, 0})->object, &gate);
  EXPECT_FALSE(physics->rayCast({0, 5, 10}, {0, -1, 0}));
}

TEST_F(PhysicsTest, CapsuleAndClonesWork) {
  road();
  GameObject& walker = world->createObject("Walker");
  walker.transform().setPosition({0, 2, 0});
  auto& cap = walker.addBehaviour<CapsuleCollider>();
  cap.radius = 0.3f;
  cap.height = 1.8f;
  walker.addBehaviour<RigidBody>().setFreezeRotation(true);
  GameObject& copy = world->clone(walker);
  copy.transform().setPosition({3, 2, 0});
  world.seconds(2);
  EXPECT_NEAR(walker.transform().position().y, 0.9f, 0.05f);
  EXPECT_NEAR(copy.transform().position().y, 0.9f, 0.05f);
  EXPECT_TRUE(copy.getBehaviour<RigidBody>()->freezeRotation);
}

// --- sleeping ---

bool asleep(const GameObject& o) { return o.getBehaviour<RigidBody>()->sleeping(); }

// A crate at rest falls asleep inside a trigger volume and is still inside it; whatever wakes it (a push,
// a force, code that moves it, a kinematic body, another body running into it), it leaves exactly once.
TEST_F(PhysicsTest, ASleepingBodyStaysInsideItsTriggerAndLeavesOnceWoken) {
  struct Case {
    const char* what;
    std::function<void(GameObject& crate)> wake;
    int frames;  // of the wake, before the crate is left to itself
  };
  const Case cases[] = {
      {"impulse",
       [](GameObject& c) {
         c.getBehaviour<RigidBody>()->addImpulse({40, 5, 0});
       },
       1},
      {"force",
       [](GameObject& c) {
         c.getBehaviour<RigidBody>()->addForce({600, 0, 0});
       },
       20},
      {"moved by code",
       [](GameObject& c) {
         c.transform().setPosition({6, 0.5f, 0});
       },
       1},
      {"kinematic push",
       [this](GameObject&) {
         GameObject* pusher = world->find("Pusher");
         pusher->transform().translate({0.15f, 0, 0});
       },
       60},
      {"a body running into it",
       [this](GameObject&) {
         GameObject& rock = ball("Rock", {-3, 0.5f, 0}, 0.5f, 20.0f);
         rock.getBehaviour<RigidBody>()->setVelocity({12, 0, 0});
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& crate = crateInPen();
    GameObject& pen = *world->find("Pen");
    GameObject& pusher = box("Pusher", {-3, 0.5f, 0}, {1, 1, 3});
    kinematicBody(pusher);
    auto& crateLog = recorder(crate);
    auto& penLog = recorder(pen);
    world.seconds(4);
    ASSERT_TRUE(asleep(crate));
    EXPECT_EQ(crateLog.events, (std::vector<std::string>{"enter:Road", "trigger:Pen"})) << "inside while asleep";
    for (int i = 0; i < c.frames; ++i) {
      c.wake(crate);
      world.frames(1);
    }
    world.seconds(3);
    EXPECT_GT(std::abs(crate.transform().position().x), 2.0f) << "out of the pen";
    EXPECT_EQ(crateLog.count("leave:Pen"), 1);
    EXPECT_EQ(penLog.count("leave:Crate"), 1);
    EXPECT_EQ(penLog.count("trigger:Crate"), 1);
  }
}

// A crate long asleep is left out of the steps' bookkeeping until something wakes it; however it wakes
// (Bullet waking it for a block that runs into it, a push, code that moves it), it is simulated and
// drawn blended from there, and once it is asleep again it is drawn exactly where it rests.
TEST_F(PhysicsTest, ABodyLongAsleepWakesIntoTheStepsAndTheDrawnPoses) {
  struct Case {
    const char* what;
    std::function<void(GameObject& crate)> wake;
  };
  const Case cases[] = {
      {"a sliding block running into it",
       [this](GameObject&) {
         GameObject& block = box("Block", {-3, 0.5f, 0}, {1, 1, 1});
         block.addBehaviour<RigidBody>().mass = 20.0f;
         block.getBehaviour<RigidBody>()->setVelocity({9, 0, 0});
       }},
      {"an impulse",
       [](GameObject& c) {
         c.getBehaviour<RigidBody>()->addImpulse({40, 5, 0});
       }},
      {"moved by code",
       [](GameObject& c) {
         c.transform().setPosition({0, 2, 10});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& crate = crateInPen();
    GameObject& pen = *world->find("Pen");
    auto& penLog = recorder(pen);
    world.seconds(6);
    ASSERT_TRUE(asleep(crate));
    const glm::vec3 rested = crate.transform().position();

    c.wake(crate);
    const std::uint64_t woken = physics->stepCount();
    bool blended = false;
    for (int i = 0; i < 30; ++i) {
      world.frames(1);
      if (physics->stepCount() == woken) continue;  // not yet stepped since: drawn where it was
      const glm::vec3 drawn = crate.transform().drawnPosition();
      const glm::vec3 simulated = crate.transform().position();
      const float reach = glm::length(crate.getBehaviour<RigidBody>()->velocity()) * 0.02f + 0.2f;
      EXPECT_LE(glm::distance(drawn, simulated), reach) << "frame " << i;
      if (glm::distance(drawn, simulated) > 1e-4f) blended = true;
    }
    EXPECT_GT(glm::distance(crate.transform().position(), rested), 1.0f) << "it moved";
    EXPECT_TRUE(blended) << "drawn between its steps while it moved";

    world.seconds(6);
    ASSERT_TRUE(asleep(crate));
    EXPECT_LT(glm::distance(crate.transform().drawnPosition(), crate.transform().position()), 1e-4f);
    const glm::vec3 top = crate.transform().position() + glm::vec3(0, 5, 0);
    auto hit = physics->rayCast(top, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &crate) << "Bullet has it where the scene does";
    EXPECT_EQ(penLog.count("trigger:Crate"), 1);
    EXPECT_EQ(penLog.count("leave:Crate"), 1);
  }
}

// Changes around a sleeping body reach it: a static trigger moved onto it reports it, and the floor taken
// away from under it lets it fall.
TEST_F(PhysicsTest, ChangesAroundASleepingBodyReachIt) {
  GameObject& floor = box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  box("Basement", {0, -10.5f, 0}, {10, 1, 10});
  GameObject& gate = box("Gate", {20, 0.5f, 0}, {2, 2, 2}, true);
  GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  crate.addBehaviour<RigidBody>();
  auto& log = recorder(crate);
  world.seconds(4);
  ASSERT_TRUE(asleep(crate));
  log.events.clear();

  gate.transform().setPosition({0, 0.5f, 0});
  world.frames(2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"trigger:Gate"}));
  gate.transform().setPosition({20, 0.5f, 0});
  world.frames(2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"trigger:Gate", "leave:Gate"}));

  world.seconds(3);
  ASSERT_TRUE(asleep(crate));
  floor.setActive(false);
  world.seconds(2);
  EXPECT_NEAR(crate.transform().position().y, -9.5f, 0.05f) << "fell onto the basement";
  EXPECT_EQ(log.count("enter:Basement"), 1);
}

// Bodies loaded in bulk, then switched off, destroyed, stripped of their rigid body and switched on
// again: Bullet holds exactly what the scene does, and ray casts see only that.
TEST_F(PhysicsTest, AddingAndRemovingManyBodiesLeavesTheWorldConsistent) {
  road();
  constexpr int kCrates = 300;
  auto root = world->createDetached("Crates");
  for (int i = 0; i < kCrates; ++i) {
    auto crate = world->createDetached("Crate" + std::to_string(i));
    crate->transform().setLocalPosition({static_cast<float>(i % 20) * 3.0f, 0.5f, static_cast<float>(i / 20) * 3.0f});
    crate->addBehaviour<BoxCollider>();
    crate->addBehaviour<RigidBody>();
    auto sensor = world->createDetached("Sensor");
    sensor->addBehaviour<SphereCollider>().isTrigger = true;  // a trigger of the body: its own Bullet object
    crate->adoptChild(std::move(sensor));
    root->adoptChild(std::move(crate));
  }
  GameObject& crates = world->attach(std::move(root));
  std::vector<GameObject*> crate;
  for (std::size_t i = 0; i < crates.childCount(); ++i) crate.push_back(crates.child(i));
  world.seconds(1);
  for (int i = 0; i < kCrates; i += 4) crate[i]->setActive(false);
  for (int i = 1; i < kCrates; i += 4) world->destroy(*crate[i]);
  for (int i = 2; i < kCrates; i += 4) world->destroy(*crate[i]->getBehaviour<RigidBody>());
  world.frames(1);
  for (int i = 0; i < kCrates; i += 4) crate[i]->setActive(true);
  crate[3]->transform().setPosition({-20, 0.5f, 0});  // a body moved by code
  world.seconds(1);

  // Each crate left: a body and its sensor, or (rigid body gone) a static box and a static sensor.
  ASSERT_EQ(crates.childCount(), static_cast<std::size_t>(kCrates - kCrates / 4));
  // Each collider is in Bullet's broadphase once; only the bodies and what follows them are in its object list.
  const auto& broadphase = static_cast<const btDbvtBroadphase&>(*physics->bullet().getBroadphase());
  EXPECT_EQ(broadphase.m_sets[0].m_leaves + broadphase.m_sets[1].m_leaves,
            1 + 2 * static_cast<int>(crates.childCount()));
  int moving = 0;
  for (std::size_t i = 0; i < crates.childCount(); ++i)
    if (crates.child(i)->getBehaviour<RigidBody>()) moving += 2;
  EXPECT_EQ(physics->bullet().getNumCollisionObjects(), moving);
  auto check = [&](bool gravityUp) {
    for (std::size_t i = 0; i < crates.childCount(); ++i) {
      GameObject* c = crates.child(i);
      SCOPED_TRACE(c->name());
      const bool bodyLeft = c->getBehaviour<RigidBody>() != nullptr;
      if (gravityUp) {
        EXPECT_EQ(c->transform().position().y > 2.0f, bodyLeft);
        continue;
      }
      EXPECT_NEAR(c->transform().position().y, 0.5f, 0.02f);
      auto hit = physics->rayCast(c->transform().position() + glm::vec3(0, 5, 0), {0, -1, 0});
      ASSERT_TRUE(hit);
      EXPECT_TRUE(hit->object == c || hit->object == c->child(0));
      EXPECT_EQ(hit->collider->attachedBody() != nullptr, bodyLeft);
    }
  };
  check(false);
  EXPECT_NEAR(crate[3]->transform().position().x, -20.0f, 0.01f) << "the moved crate is where it was put";
  physics->setGravity({0, 9.81f, 0});  // asleep or not, every body rises
  world.seconds(1);
  check(true);
}

// --- step hooks ---

// Writes "name:step" before each step and "name:leaving:Object" when a body leaves.
class HookRecorder : public PhysicsStepHook {
 public:
  HookRecorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void beforeStep(PhysicsWorld&, float) override { log_.push_back(name_ + ":step"); }
  void bodyLeaving(PhysicsWorld&, RigidBody& b) override {
    log_.push_back(name_ + ":leaving:" + b.gameObject().name());
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

TEST_F(PhysicsTest, StepHooksRunByOrderThenInTheOrderAddedAndHearOfLeavingBodies) {
  std::vector<std::string> log;
  HookRecorder late("late", log), first("first", log), second("second", log);
  physics->addStepHook(late, 1);
  physics->addStepHook(first);
  physics->addStepHook(second);
  physics->addStepHook(first);  // twice is once
  physics->step(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"first:step", "second:step", "late:step"}));
  GameObject& b = ball("Ball", {0, 5, 0}, 0.5f);
  physics->removeStepHook(second);
  log.clear();
  world->destroy(b);
  world.frames(1);
  std::erase_if(log, [](const std::string& e) { return e.ends_with(":step"); });
  EXPECT_EQ(log, (std::vector<std::string>{"first:leaving:Ball", "late:leaving:Ball"}));
  physics->removeStepHook(first);
  physics->removeStepHook(late);
}

// --- what may be moving ---

bool movingNear(PhysicsWorld& p, const GameObject& o, const RigidBody* ignore = nullptr) {
  const glm::vec3 at = o.transform().position();
  return p.mayBeMovingIn(at - glm::vec3(1.0f), at + glm::vec3(1.0f), ignore);
}

// A holder of a ray's result asks whether anything may have moved into it: a body on the move is always
// reported (its own left out on request), what stands is not once it has stood a few steps, and the fixed
// world counts its changes.
TEST_F(PhysicsTest, WhatMayBeMovingIsReportedAndFixedChangesAreCounted) {
  road();
  GameObject& wall = box("Wall", {10, 1, 0}, {1, 2, 4});
  GameObject& car = box("Car", {-10, 0.5f, 0}, {2, 1, 4});
  RigidBody& carBody = kinematicBody(car);
  GameObject& crate = ball("Crate", {0, 0.5f, 20}, 0.5f);
  world.frames(240);  // the crate comes to rest and sleeps; the wall and the car have long stood
  ASSERT_TRUE(crate.getBehaviour<RigidBody>()->sleeping());
  EXPECT_FALSE(movingNear(*physics, wall));
  EXPECT_FALSE(movingNear(*physics, crate));
  EXPECT_FALSE(movingNear(*physics, car));
  car.transform().setPosition({-9.9f, 0.5f, 0});
  world.frames(2);  // as rays do, it sees the world as the last step left it
  EXPECT_TRUE(movingNear(*physics, car)) << "driven by its transform";
  EXPECT_FALSE(movingNear(*physics, car, &carBody)) << "its own body is left out";

  const std::uint64_t fixed = physics->fixedChanges();
  crate.getBehaviour<RigidBody>()->addForce({0, 0, 400});
  world.frames(2);
  EXPECT_TRUE(movingNear(*physics, crate)) << "woken and moving";
  EXPECT_EQ(physics->fixedChanges(), fixed) << "bodies are not the fixed world";
  wall.transform().setPosition({12, 1, 0});
  world.frames(1);
  EXPECT_GT(physics->fixedChanges(), fixed) << "a fixed collider moved by code";
  const std::uint64_t moved = physics->fixedChanges();
  wall.setActive(false);
  world.frames(1);
  EXPECT_GT(physics->fixedChanges(), moved) << "a fixed collider taken out";
}

}  // namespace
}  // namespace physics_test
