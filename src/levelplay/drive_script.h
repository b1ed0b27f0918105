#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

class HudCameraScript;
class Passenger;

// The level driver on the player's vehicle: looks straight down every frame for a stop's markers,
// freezes the vehicle for boarding and alighting, hands the stops to the HUD, and starts the level's
// endings on crashes, water, the completion point and the end-of-level cut-scenes.
class DriveScript : public engine::Behaviour {
 public:
  engine::ObjectRef CameraTarget;
  engine::ObjectRef backDoor;
  engine::ObjectRef passengers;
  engine::ObjectRef tempDropPassenger;
  std::vector<engine::ObjectRef> policeArray;
  engine::ObjectRef hudCameraObj;
  engine::Handle<HudCameraScript> hudScript;
  engine::ObjectRef tempPassenger;  // the stop being served, kept until the next pick-up
  engine::Handle<Passenger> passengerScript;
  // What ended the level for this vehicle ("Crash", "Water", "CompletePoint", "CutScene"), so the level
  // can show it; empty while it drives.
  std::string endingCause;

  void start() override;
  void update() override;
  void onCollisionEnter(const engine::ContactInfo& contact) override;
  void onTriggerEnter(const engine::ContactInfo& contact) override;

  void rayCastFunction();
  void pickDone();
  void dropDone();
  void pickPassengers();
  void passengerLost();
  void dropPassenger();
  engine::Routine WaitAndGeneratePassenger(float seconds);
  void generatePassenger();

 private:
  engine::Routine LevelComplete();
  void pickUp(engine::GameObject& marker);
  void dropOff(engine::GameObject& marker);
  void setFrozen(bool frozen);
  void setCameraYaw(float yaw);
  void setPoliceAnimation(bool on);
  void playClip(const char* clip);
  // Starts one of the level manager's endings; the first ending the vehicle reaches is the one that counts.
  bool beginEnding(const char* cause);
  void crash(const char* cause);
  void cutScene(const char* type, const char* operation);

  bool endingStarted_ = false;
};

}  // namespace levelplay
