// A level-sized physics world: one player vehicle, 30 kinematic traffic cars moved by their transforms,
// 300 static colliders, 100 trigger volumes and 200 ray casts a frame, at 60 frames per second.
// BM_LevelFrame runs it through our layer; BM_LevelFrameBulletOnly steps the same Bullet world directly.
// The reported time is per frame.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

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
constexpr double kFrame = 1.0 / 60.0;

struct Level {
  TypeRegistry registry;
  std::unique_ptr<World> world;
  PhysicsWorld* physics = nullptr;
  std::vector<GameObject*> cars;
  GameObject* vehicle = nullptr;
  double t = 0.0;

  Level() {
    registerPhysicsTypes(registry);
    world = std::make_unique<World>(registry);
    world->log().setEcho(false);
    world->addSystem<Input>();
    auto& controls = world->addSystem<PlayerControls>();
    physics = &world->addSystem<PhysicsWorld>();
    box("Road", {0, -0.5f, 0}, {400, 1, 400}, false);
    for (int i = 0; i < kStatics; ++i) {
      const float a = static_cast<float>(i) * 0.7f, r = 30.0f + static_cast<float>(i % 50) * 3.0f;
      box("Building", {r * std::cos(a), 2, r * std::sin(a)}, {3, 4, 3}, false);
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
    controls.set({0.6f, 0.0f, 0.4f});  // circling, so it stays on the road
    for (int i = 0; i < 60; ++i) world->step(kFrame);
  }

  GameObject& box(const char* name, glm::vec3 pos, glm::vec3 size, bool trigger) {
    GameObject& o = world->createObject(name);
    o.transform().setPosition(pos);
    auto& c = o.addBehaviour<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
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
    level.t += kFrame;
    for (int i = 0; i < kTraffic; ++i) level.cars[i]->transform().setPosition(level.carAt(i, level.t));
    level.world->step(kFrame);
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

}  // namespace

BENCHMARK_MAIN();
