#pragma once
#include <gtest/gtest.h>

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
#include "engine/physics/sphere_collider.h"

namespace physics_test {

using namespace engine;

// Writes every physics callback it receives as "enter:Other", "trigger:Other", "leave:Other".
class ContactRecorder : public Behaviour {
 public:
  std::vector<std::string> events;
  void onCollisionEnter(const ContactInfo& c) override { events.push_back("enter:" + c.other->name()); }
  void onTriggerEnter(const ContactInfo& c) override { events.push_back("trigger:" + c.other->name()); }
  void onTriggerLeave(const ContactInfo& c) override { events.push_back("leave:" + c.other->name()); }
  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// A fresh headless world with physics, input and the player's controls.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    registerPhysicsTypes(registry);
    registry.add<ContactRecorder>("ContactRecorder");
    world = std::make_unique<World>(registry);
    world->log().setEcho(false);
    input = &world->addSystem<Input>();
    controls = &world->addSystem<PlayerControls>();
    physics = &world->addSystem<PhysicsWorld>();
  }

  GameObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false,
                  GameObject* parent = nullptr) {
    GameObject& o = world->createObject(name, parent);
    o.transform().setLocalPosition(pos);
    auto& c = o.addBehaviour<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return o;
  }
  GameObject& ball(const std::string& name, glm::vec3 pos, float radius, float mass = 1.0f) {
    GameObject& o = world->createObject(name);
    o.transform().setLocalPosition(pos);
    o.addBehaviour<SphereCollider>().setRadius(radius);
    o.addBehaviour<RigidBody>().setMass(mass);
    return o;
  }
  RigidBody& kinematicBody(GameObject& o) {
    auto& b = o.addBehaviour<RigidBody>();
    b.setKinematic(true);
    return b;
  }
  ContactRecorder& recorder(GameObject& o) { return o.addBehaviour<ContactRecorder>(); }
  // A 200 m square road whose top is at y = 0.
  GameObject& road() { return box("Road", {0, -0.5f, 0}, {200, 1, 200}); }

  void frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

  TypeRegistry registry;
  std::unique_ptr<World> world;
  Input* input = nullptr;
  PlayerControls* controls = nullptr;
  PhysicsWorld* physics = nullptr;
};

}  // namespace physics_test
