// A level-sized physics world: one player vehicle, 30 kinematic traffic cars moved by their transforms,
// 300 static colliders (in blocks under parents, as a town is laid out), 100 trigger volumes, at 60 frames
// per second. The reported time is per frame.
// - BM_LevelFrame adds 200 ray casts a frame; BM_LevelFrameBulletOnly steps and casts in Bullet directly.
// - BM_PhysicsStep_Engine adds 200 crates that come to rest (a quarter of them inside trigger volumes) away
//   from the traffic, and
//   runs the frame through the engine; BM_PhysicsStep_RawBullet steps the same Bullet world directly, with
//   Bullet's sleeping, as a program without our layer would.
// - BM_Load2000_Engine / BM_Load2000_RawBullet: 2,000 box bodies added to an empty world, through the
//   engine (built detached and attached in one go, as a scene loads) and in bare Bullet.
// - BM_LoadUnload_Engine/N: N bodies added and then removed, to show the cost is linear in N.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/player_controls.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"

namespace {

using namespace engine;

constexpr int kTraffic = 30;
constexpr int kStatics = 300;
constexpr int kTriggers = 100;
constexpr int kRaysPerCar = 200 / (kTraffic + 10);  // spread over the cars and a few from the vehicle
constexpr int kBlocks = 10;                         // statics sit under this many block parents
constexpr int kCrates = 200;                        // resting bodies of the stepping benchmark
constexpr double kFrame = 1.0 / 60.0;
constexpr float kStep = 0.02f;  // the game's physics step

struct Level {
  TypeRegistry registry;
  std::unique_ptr<World> world;
  PhysicsWorld* physics = nullptr;
  std::vector<GameObject*> cars;
  GameObject* vehicle = nullptr;
  double t = 0.0;

  explicit Level(int crates = 0) {
    registerPhysicsTypes(registry);
    world = std::make_unique<World>(registry);
    world->log().setEcho(false);
    world->addSystem<Input>();
    auto& controls = world->addSystem<PlayerControls>();
    physics = &world->addSystem<PhysicsWorld>();
    box("Road", {0, -0.5f, 0}, {400, 1, 400}, false);
    GameObject& town = world->createObject("Town");
    std::vector<GameObject*> blocks;
    for (int i = 0; i < kBlocks; ++i) blocks.push_back(&world->createObject("Block", &town));
    for (int i = 0; i < kStatics; ++i) {
      const float a = static_cast<float>(i) * 0.7f, r = 30.0f + static_cast<float>(i % 50) * 3.0f;
      box("Building", {r * std::cos(a), 2, r * std::sin(a)}, {3, 4, 3}, false, blocks[i % kBlocks]);
    }
    for (int i = 0; i < kTriggers; ++i) {
      const float a = static_cast<float>(i) * 1.3f, r = 10.0f + static_cast<float>(i % 20) * 6.0f;
      box("Volume", {r * std::cos(a), 0.5f, r * std::sin(a)}, {3, 1, 3}, true);
    }
    for (int i = 0; i < kTraffic; ++i) {
      GameObject& car = box("Car", {0, 0.8f, 0}, {1.8f, 1.4f, 4.0f}, false);
      car.addBehaviour<RigidBody>().setKinematic(true);
      cars.push_back(&car);
    }
    GameObject& v = box("Vehicle", {0, 1.2f, 0}, {1.8f, 1.3f, 4.4f}, false);
    v.addBehaviour<RigidBody>();
    auto& c = v.addBehaviour<VehicleController>();
    c.tuning = "Vehicle2";
    c.player = true;
    vehicle = &v;
    for (int i = 0; i < crates; ++i) {
      // Out beyond the traffic's circles, every fourth one inside a trigger volume of its own.
      const float a = static_cast<float>(i) * 0.37f, r = 115.0f + static_cast<float>(i % 70);
      const glm::vec3 at{r * std::cos(a), 0.4f, r * std::sin(a)};
      box("Crate", at, {0.8f, 0.8f, 0.8f}, false).addBehaviour<RigidBody>();
      if (i % 4 == 0) box("Pen", at, {2, 2, 2}, true);
    }
    controls.set({0.6f, 0.0f, 0.4f});  // circling, so it stays on the road
    // Long enough for the crates to come to rest and fall asleep.
    for (int i = 0; i < (crates > 0 ? 240 : 60); ++i) step();
  }

  // One frame with the traffic moved on, as the traffic code does it.
  void step() {
    t += kFrame;
    for (int i = 0; i < kTraffic; ++i) cars[i]->transform().setPosition(carAt(i, t));
    world->step(kFrame);
  }

  GameObject& box(const char* name, glm::vec3 pos, glm::vec3 size, bool trigger, GameObject* parent = nullptr) {
    GameObject& o = world->createObject(name, parent);
    o.transform().setPosition(pos);
    auto& c = o.addBehaviour<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
  }

  int awakeBodies() const {
    int n = 0;
    btDiscreteDynamicsWorld& bw = physics->bullet();
    for (int i = 0; i < bw.getNumCollisionObjects(); ++i)
      if (btRigidBody::upcast(bw.getCollisionObjectArray()[i]) && bw.getCollisionObjectArray()[i]->isActive()) ++n;
    return n;
  }

  // Where traffic car i is at time t: each drives its own circle, through the trigger volumes.
  glm::vec3 carAt(int i, double time) const {
    const double a = time * 0.3 + i * 0.21;
    const double r = 15.0 + i * 3.0;
    return {static_cast<float>(r * std::cos(a)), 0.8f, static_cast<float>(r * std::sin(a))};
  }
};

void BM_LevelFrame(benchmark::State& state) {
  Level level;
  int hits = 0;
  for (auto _ : state) {
    level.step();
    for (int i = 0; i < kTraffic + 10; ++i) {
      const glm::vec3 from =
          i < kTraffic ? level.cars[i]->transform().position() : level.vehicle->transform().position();
      for (int k = 0; k < kRaysPerCar; ++k) {
        const float a = static_cast<float>(k) * 1.1f;
        if (level.physics->rayCast(from + glm::vec3(0, 0.5f, 0), {std::cos(a), -0.1f, std::sin(a)}, 8.0f)) ++hits;
      }
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

// The same Bullet world, stepped and queried straight through Bullet's own calls.
void BM_LevelFrameBulletOnly(benchmark::State& state) {
  Level level;
  btDiscreteDynamicsWorld& bw = level.physics->bullet();
  std::vector<btRigidBody*> cars;
  for (GameObject* c : level.cars) cars.push_back(c->getBehaviour<RigidBody>()->bulletBody());
  btRigidBody* vehicle = level.vehicle->getBehaviour<RigidBody>()->bulletBody();
  double accumulator = 0.0;
  int hits = 0;
  for (auto _ : state) {
    level.t += kFrame;
    for (int i = 0; i < kTraffic; ++i) {
      const glm::vec3 p = level.carAt(i, level.t);
      cars[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    }
    accumulator += kFrame;
    while (accumulator >= 0.02 * (1 - 1e-9)) {
      bw.stepSimulation(0.02f, 0, 0.02f);
      accumulator -= 0.02;
    }
    for (int i = 0; i < kTraffic + 10; ++i) {
      const btVector3 from =
          (i < kTraffic ? cars[i] : vehicle)->getWorldTransform().getOrigin() + btVector3(0, 0.5f, 0);
      for (int k = 0; k < kRaysPerCar; ++k) {
        const float a = static_cast<float>(k) * 1.1f;
        const btVector3 to = from + btVector3(std::cos(a), -0.1f, std::sin(a)).normalized() * 8.0f;
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // as our layer casts
        bw.rayTest(from, to, cb);
        if (cb.hasHit()) ++hits;
      }
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_LevelFrameBulletOnly)->Unit(benchmark::kMillisecond);

// --- stepping a world at rest ---

void BM_PhysicsStep_Engine(benchmark::State& state) {
  Level level(kCrates);
  for (auto _ : state) level.step();
  state.counters["awake"] = static_cast<double>(level.awakeBodies());
}
BENCHMARK(BM_PhysicsStep_Engine)->Unit(benchmark::kMicrosecond);

// The same Bullet world, its steps paced as the engine paces them, without our layer: the traffic is put
// where it is at each step's time (as the engine spreads a frame's move over its steps), and the player's
// vehicle is kept awake while its throttle is held, as any program driving a Bullet vehicle keeps it
// (without that it falls asleep here and this would step a smaller world than the engine does).
void BM_PhysicsStep_RawBullet(benchmark::State& state) {
  Level level(kCrates);
  btDiscreteDynamicsWorld& bw = level.physics->bullet();
  std::vector<btRigidBody*> cars;
  for (GameObject* c : level.cars) cars.push_back(c->getBehaviour<RigidBody>()->bulletBody());
  btRigidBody* vehicle = level.vehicle->getBehaviour<RigidBody>()->bulletBody();
  double accumulator = 0.0;
  double stepTime = level.t;
  for (auto _ : state) {
    accumulator += kFrame;
    while (accumulator >= kStep * (1 - 1e-9)) {
      stepTime += kStep;
      for (int i = 0; i < kTraffic; ++i) {
        const glm::vec3 p = level.carAt(i, stepTime);
        cars[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        cars[i]->activate(true);
      }
      vehicle->activate(true);
      bw.stepSimulation(kStep, 0, kStep);
      accumulator -= kStep;
    }
  }
  state.counters["awake"] = static_cast<double>(level.awakeBodies());
}
BENCHMARK(BM_PhysicsStep_RawBullet)->Unit(benchmark::kMicrosecond);

// --- loading ---

struct EmptyWorld {
  TypeRegistry registry;
  std::unique_ptr<World> world;
  EmptyWorld() {
    registerPhysicsTypes(registry);
    world = std::make_unique<World>(registry);
    world->log().setEcho(false);
    world->addSystem<PhysicsWorld>();
  }
};

glm::vec3 gridSpot(int i) { return {static_cast<float>(i % 45) * 2.0f, 0.5f, static_cast<float>(i / 45) * 2.0f}; }

// n crates under one root, built outside the scene and brought in at once, as the scene loader does.
GameObject& loadCrates(World& world, int n) {
  auto root = world.createDetached("Crates");
  for (int i = 0; i < n; ++i) {
    auto crate = world.createDetached("Crate");
    crate->transform().setLocalPosition(gridSpot(i));
    crate->addBehaviour<BoxCollider>().size = glm::vec3(1.0f);
    crate->addBehaviour<RigidBody>().mass = 10.0f;
    root->adoptChild(std::move(crate));
  }
  return world.attach(std::move(root));
}

void BM_Load2000_Engine(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<EmptyWorld>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(&loadCrates(*w->world, 2000));
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Load2000_Engine)->Unit(benchmark::kMillisecond);

void BM_Load2000_RawBullet(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld bw(&dispatcher, &broadphase, &solver, &config);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    state.ResumeTiming();
    for (int i = 0; i < 2000; ++i) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(10.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(10.0f, nullptr, shapes.back().get(), inertia);
      const glm::vec3 p = gridSpot(i);
      info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      bw.addRigidBody(bodies.back().get());
    }
    state.PauseTiming();
    for (auto& b : bodies) bw.removeRigidBody(b.get());
    bodies.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Load2000_RawBullet)->Unit(benchmark::kMillisecond);

// Loading and then destroying n bodies: time per body stays flat as n grows.
void BM_LoadUnload_Engine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<EmptyWorld>();
    state.ResumeTiming();
    GameObject& root = loadCrates(*w->world, n);
    w->world->step(kFrame);
    w->world->destroy(root);
    w->world->step(kFrame);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["per_body"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadUnload_Engine)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
