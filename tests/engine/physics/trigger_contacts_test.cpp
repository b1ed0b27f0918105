// The shortcut for trigger pairs must not move a single trigger event: two Bullet worlds, one with it and
// one with Bullet's own algorithms, play the same moves and must find the same overlaps on every step.
#include "engine/physics/trigger_contacts.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Pose {
  btVector3 at;
  float yawDegrees = 0.0f;
};

btTransform transformOf(const Pose& p) {
  btQuaternion q(btVector3(0, 1, 0), p.yawDegrees * SIMD_RADS_PER_DEG);
  return btTransform(q, p.at);
}

// What a case is made of: a moving body (a compound of boxes, as a traffic car, or one sphere) and fixed
// triggers, each a box or a sphere.
struct Shapes {
  bool movingSphere = false;
  std::vector<std::unique_ptr<btCollisionShape>> owned;
  btCollisionShape* moving = nullptr;
  std::vector<std::pair<btCollisionShape*, Pose>> triggers;
};

Shapes makeShapes(bool movingSphere) {
  Shapes s;
  s.movingSphere = movingSphere;
  if (movingSphere) {
    s.owned.push_back(std::make_unique<btSphereShape>(0.5f));
    s.moving = s.owned.back().get();
  } else {
    auto chassis = std::make_unique<btBoxShape>(btVector3(1.15f, 0.35f, 3.75f));
    auto body = std::make_unique<btBoxShape>(btVector3(1.15f, 1.075f, 3.75f));
    auto car = std::make_unique<btCompoundShape>();
    car->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), chassis.get());
    car->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.925f, 0)), body.get());
    s.moving = car.get();
    s.owned.push_back(std::move(chassis));
    s.owned.push_back(std::move(body));
    s.owned.push_back(std::move(car));
  }
  s.owned.push_back(std::make_unique<btSphereShape>(0.9f));
  s.triggers.push_back({s.owned.back().get(), {{0, 1, 0}}});
  s.owned.push_back(std::make_unique<btBoxShape>(btVector3(2, 1, 2)));
  s.triggers.push_back({s.owned.back().get(), {{6, 1, 0.5f}, 30.0f}});
  s.owned.push_back(std::make_unique<btBoxShape>(btVector3(0.3f, 0.3f, 0.3f)));
  s.triggers.push_back({s.owned.back().get(), {{-6, 0.8f, 1.0f}, 45.0f}});
  return s;
}

// One Bullet collision world over the shapes; with or without the shortcut.
struct Probe {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  std::unique_ptr<engine::TriggerContacts> shortcut;
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  btCollisionObject moving;
  std::vector<std::unique_ptr<btCollisionObject>> triggers;

  Probe(Shapes& s, bool withShortcut) {
    if (withShortcut) shortcut = std::make_unique<engine::TriggerContacts>(dispatcher, config);
    moving.setCollisionShape(s.moving);
    moving.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    world.addCollisionObject(&moving);
    for (auto& [shape, pose] : s.triggers) {
      auto t = std::make_unique<btCollisionObject>();
      t->setCollisionShape(shape);
      t->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      t->setWorldTransform(transformOf(pose));
      world.addCollisionObject(t.get());
      triggers.push_back(std::move(t));
    }
  }

  // Which part of the moving body overlaps which trigger after a step to this pose, as Bullet's manifolds
  // say: two characters a trigger, one for each part (a sphere has one).
  std::string step(const Pose& p) {
    moving.setWorldTransform(transformOf(p));
    world.updateAabbs();
    world.performDiscreteCollisionDetection();
    std::string met(2 * triggers.size(), '.');
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      const bool movingFirst = m->getBody0() == &moving;
      const int part = std::max(0, movingFirst ? m->getContactPoint(0).m_index0 : m->getContactPoint(0).m_index1);
      for (std::size_t t = 0; t < triggers.size(); ++t)
        if (m->getBody0() == triggers[t].get() || m->getBody1() == triggers[t].get()) met[2 * t + part] = 'x';
    }
    return met;
  }
};

// A path: the pose at each 0.02 s step.
using Path = std::function<Pose(int step)>;

struct Case {
  const char* name;
  bool movingSphere;
  int steps;
  Path path;
};

TEST(TriggerContacts, EveryOverlapBeginsAndEndsOnTheSameStepAsBulletAlone) {
  constexpr float dt = 0.02f;
  const Case cases[] = {
      {"car through all at 8 m/s", false, 300,
       [](int i) {
         return Pose{{-14.0f + 8 * dt * i, 0, 0.4f}, 90};
       }},
      {"car creeping through at 0.3 m/s", false, 3000,
       [](int i) {
         return Pose{{-10.0f + 0.3f * dt * i, 0, 0.4f}, 90};
       }},
      {"car turning as it drives", false, 400,
       [](int i) {
         return Pose{{-12.0f + 6 * dt * i, 0, 1.5f * std::sin(0.05f * i)}, 90.0f + 20 * std::sin(0.03f * i)};
       }},
      {"car in, stopping, reversing out", false, 900,
       [](int i) {
         const float t = dt * i;  // drives in for 3 s at 2 m/s, stands 3 s, backs out for 3 s
         const float x = t < 3 ? 2 * t : t < 6 ? 6.0f : 6.0f - 2 * (t - 6);
         return Pose{{-3.0f + x, 0, 0.5f}, 90};
       }},
      {"car grazing a trigger's side", false, 600,
       [](int i) {
         return Pose{{-14.0f + 4 * dt * i, 0, 3.3f + 0.002f * i}, 90};
       }},
      {"sphere through all at 5 m/s", true, 400,
       [](int i) {
         return Pose{{-14.0f + 5 * dt * i, 1.0f, 0.3f}};
       }},
      {"sphere along a box's edge", true, 1200,
       [](int i) {
         return Pose{{-10.0f + 0.8f * dt * i, 1.0f + 0.3f * std::sin(0.02f * i), 1.9f}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shapes shapesStock = makeShapes(c.movingSphere);
    Shapes shapesFast = makeShapes(c.movingSphere);
    Probe stock(shapesStock, false);
    Probe fast(shapesFast, true);
    int overlaps = 0, changes = 0;
    std::string before(2 * stock.triggers.size(), '.');
    for (int i = 0; i < c.steps; ++i) {
      const std::string expected = stock.step(c.path(i));
      ASSERT_EQ(fast.step(c.path(i)), expected) << "step " << i;
      overlaps += static_cast<int>(std::count(expected.begin(), expected.end(), 'x'));
      if (expected != before) ++changes;
      before = expected;
    }
    // Each path does meet triggers, and leaves them again.
    EXPECT_GT(overlaps, 0);
    EXPECT_GE(changes, 2);
  }
}

}  // namespace
