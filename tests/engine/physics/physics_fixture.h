/*
 * Builds small physics scenes for tests and logs the contact callbacks their objects receive. The
 * fixture owns one world; its helpers put objects with colliders, and bodies where asked, into
 * that world's current scene and return references for the test to adjust. A test then advances
 * the world and compares positions, ray hits or the recorded strings.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "support/test_world.h"

namespace physics_test {

using namespace engine;

// Writes every physics callback it receives as "enter:Other", "trigger:Other", "leave:Other".
class ContactRecorder : public Behaviour {
 public:
  std::vector<std::string> events;
  void onCollisionEnter(const ContactInfo& c) override { events.push_back("enter:" + c.other->name()); }
  void onTriggerEnter(const ContactInfo& c) override { events.push_back("trigger:" + c.other->name()); }
  void onTriggerLeave(const ContactInfo& c) override { events.push_back("leave:" + c.other->name()); }
  // Matches whole strings, so objects sharing a name are counted together.
  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// A fresh headless world with physics, input and the player's controls.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    world.registry.add<ContactRecorder>("ContactRecorder");
    world.withInput().withPlayerControls().withPhysics();
    // Borrowed from the world, so fetched only after the calls above have set it up.
    input = &world.get<Input>();
    controls = &world.get<PlayerControls>();
    physics = &world.get<PhysicsWorld>();
  }

  // Adds no rigid body, so the collider stays static unless the caller adds one. The position is
  // relative to the parent: y = 1 under a parent at y = 1 ends up at y = 2.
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
  // A fresh scene: the road, a trigger volume "Pen" and a 5 kg "Crate" standing inside it.
  GameObject& crateInPen() {
    world->unloadScene();
    road();
    // Spans x from -1.5 to 1.5, so the unrotated crate, half a unit wide each way, is clear of it
    // once its centre passes 2.
    box("Pen", {0, 0.5f, 0}, {3, 1, 3}, true);
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.addBehaviour<RigidBody>().mass = 5.0f;
    return crate;
  }

  testsupport::TestWorld world{registerPhysicsTypes};
  Input* input = nullptr;
  PlayerControls* controls = nullptr;
  PhysicsWorld* physics = nullptr;
};

}  // namespace physics_test
