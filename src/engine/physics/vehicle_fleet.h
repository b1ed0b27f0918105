#pragma once
#include <vector>

#include "engine/physics/physics_step_hook.h"
#include "engine/physics/vehicle_tuning.h"

namespace engine {

class VehicleController;

// The enabled vehicles of one physics world and the tuning table they share (the world keeps it with
// PhysicsWorld::shared). Before each step it lets every vehicle apply its controls.
class VehicleFleet final : public PhysicsStepHook {
 public:
  // This world's fleet, hooked into its steps.
  static VehicleFleet& of(PhysicsWorld& physics);

  // Read from defaultVehicleTuningPath() the first time a vehicle is built, unless loaded before.
  VehicleTunings tunings;

  const std::vector<VehicleController*>& vehicles() const { return vehicles_; }
  void add(VehicleController& v);
  void remove(PhysicsWorld& physics, VehicleController& v);

  void beforeStep(PhysicsWorld& physics, float dt) override;
  void bodyLeaving(PhysicsWorld& physics, RigidBody& body) override;
  void physicsClosing(PhysicsWorld& physics) override;

 private:
  std::vector<VehicleController*> vehicles_;
  bool hooked_ = false;
};

}  // namespace engine
