/*
 * Builds a small driving world in code: a wide flat road and one player-controlled vehicle above
 * it. Both objects are fully set up while detached, then attached, the road first.
 */
#include "app/drive_test_scene.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"

namespace app {

void buildDriveTestScene(engine::World& world) {
  world.setSceneName("DriveTest");
  auto road = world.createDetached("Road");
  // Half the box's height of 1, which puts the road surface at y = 0 if the collider is centred on
  // its object.
  road->transform().setLocalPosition({0.0f, -0.5f, 0.0f});
  road->addBehaviour<engine::BoxCollider>().size = {1000.0f, 1.0f, 1000.0f};
  auto vehicle = world.createDetached("Vehicle");
  vehicle->setTag("Vehicle");
  vehicle->transform().setLocalPosition({0.0f, 1.2f, 0.0f});
  vehicle->addBehaviour<engine::BoxCollider>();
  vehicle->addBehaviour<engine::RigidBody>();
  auto& controller = vehicle->addBehaviour<engine::VehicleController>();
  controller.tuning = "Vehicle2";
  controller.player = true;
  world.attach(std::move(road));
  world.attach(std::move(vehicle));
}

}  // namespace app
