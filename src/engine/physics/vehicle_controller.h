#pragma once
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/physics/vehicle_controls.h"
#include "engine/physics/vehicle_tuning.h"

class btRaycastVehicle;
class btVehicleRaycaster;

namespace engine {

class PhysicsWorld;
class RigidBody;

// An arcade car on Bullet's ray-cast vehicle. Needs a RigidBody (and a solid collider) on its object.
// It reads `controls` and nothing else: whoever drives writes them (for a vehicle with `player` true, the
// PlayerControls system, before each physics step). A kinematic body stands still whatever they say.
class VehicleController : public Behaviour {
 public:
  VehicleController();
  ~VehicleController() override;

  // Settings (registered fields).
  std::string tuning = "Vehicle1";  // entry of assets/data/vehicles.json
  bool player = false;              // driven by the player: PlayerControls writes `controls`
  // Working values, readable by scripts.
  float speed = 0.0f;  // m/s along the vehicle's forward axis, negative when reversing

  VehicleControls controls;

  const VehicleTuning& currentTuning() const { return tuning_; }
  int wheelsOnGround() const;
  float steerAngle() const { return steerDegrees_; }
  // Front-wheel lock in degrees at this speed: full lock slowly, then as much as asks the tuning's
  // `cornerGrip` of sideways pull.
  float lockAt(float absSpeed) const;
  // The fastest speed at which the lock still reaches `radians` (below full lock).
  float speedForLock(float radians) const;

  void onEnabled() override;
  void onDisabled() override;

  // --- called by VehicleFleet ---
  void prePhysicsStep(PhysicsWorld& physics, float dt);
  void bodyLeaving(PhysicsWorld& physics, RigidBody& body);
  void detachFromBullet(PhysicsWorld& physics);

 private:
  void build(PhysicsWorld& physics, RigidBody& body);
  struct Pedals {
    float throttle = 0.0f, brake = 0.0f;
  };
  void drive(float dt);
  // The controls as the drivetrain takes them: a brake pressed at a standstill becomes reverse throttle.
  Pedals pedals(float forwardSpeed);
  // Engine force in N at this speed along the driven direction, faded out at the governed speed.
  float enginePush(float speedAlong, float governor) const;
  // Newtons the wheel carries, as the last step's suspension left it.
  float wheelLoad(int wheel) const;

  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  RigidBody* body_ = nullptr;
  std::string builtFor_;
  VehicleTuning tuning_;
  float steerDegrees_ = 0.0f;
  float gravity_ = 0.0f;  // m/s² downward, as the physics world had it when enabled and at the last step
  bool brakeDown_ = false;
  bool brakeReverses_ = false;
};

}  // namespace engine
