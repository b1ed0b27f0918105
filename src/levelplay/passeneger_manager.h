#pragma once
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/physics/ray_hit.h"

namespace levelplay {

class HudCameraScript;
class Passenger;

// The reduced level driver, for a vehicle that carries it instead of DriveScript: it finds the stops
// under the vehicle the same way and plays the same clips, but never freezes the vehicle at a pick-up,
// pays nothing for a delivery and ends the level itself when the vehicle runs over a passenger.
// Every reference comes from the scene data.
class PassenegerManager : public engine::Behaviour {
 public:
  engine::ObjectRef CameraTarget;
  engine::ObjectRef tempPassenger;  // the stop whose first waiting passenger alights
  engine::Handle<Passenger> passengerScript;
  engine::Handle<HudCameraScript> hudScript;
  engine::ObjectRef tempDropPassenger;
  engine::ObjectRef backDoor;

  void update() override;
  void onCollisionEnter(const engine::ContactInfo& contact) override;

  void rayCastFunction();
  void passengerLost();
  void dropPassenger();
  engine::Routine WaitAndGeneratePassenger(float seconds);
  void generatePassenger();

 private:
  void pickUp(engine::GameObject& marker);
  void dropOff(engine::GameObject& marker);
  void setCameraYaw(float yaw);
  void playClip(const char* clip);
  void runOver();

  std::optional<engine::RayHit> hit;
};

}  // namespace levelplay
