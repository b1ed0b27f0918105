#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "support/test_world.h"
#include "traffic/traffic_types.h"

namespace traffic_test {

using namespace engine;

// A headless world with physics; cars are built as the traffic prefabs build them: a kinematic body moved
// by its transform, a low box on the root (what rays meet) and a child "Body" box above it, 1.8 x 4.
class TrafficTest : public ::testing::Test {
 protected:
  TrafficTest() { physics = &world.withPhysics().get<PhysicsWorld>(); }

  template <class Car>
  Car& car(const std::string& name, glm::vec3 pos, float yaw = 0.0f) {
    GameObject& o = world->createObject(name);
    o.transform().setPosition(pos);
    o.transform().setEulerAngles({0, yaw, 0});
    o.addBehaviour<RigidBody>().setKinematic(true);
    auto& low = o.addBehaviour<BoxCollider>();
    low.center = {0, 0.5f, 0};
    low.setSize({1.8f, 0.7f, 4.0f});
    GameObject& body = world->createObject("Body", &o);
    body.setTag("TrafficCar");
    auto& high = body.addBehaviour<BoxCollider>();
    high.center = {0, 1.2f, 0};
    high.setSize({1.8f, 0.7f, 4.0f});
    return o.addBehaviour<Car>();
  }
  GameObject& point(const std::string& name, glm::vec3 pos, GameObject* parent = nullptr) {
    GameObject& o = world->createObject(name, parent);
    o.transform().setPosition(pos);
    return o;
  }
  GameObject& block(const std::string& name, const std::string& tag, glm::vec3 pos, glm::vec3 size,
                    bool trigger = false) {
    GameObject& o = point(name, pos);
    o.setTag(tag);
    auto& box = o.addBehaviour<BoxCollider>();
    box.setSize(size);
    box.setTrigger(trigger);
    return o;
  }

  testsupport::TestWorld world{registerPhysicsTypes, traffic::registerTrafficTypes};
  PhysicsWorld* physics = nullptr;
};

}  // namespace traffic_test
