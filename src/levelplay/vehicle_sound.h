#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class VehicleController;
}

namespace levelplay {

// The sounds of the vehicle it sits under (its parent): an engine loop whose pitch and volume follow the
// speed and the throttle, a tyre loop while the vehicle slides sideways or brakes hard, and a door sound
// when one of the vehicle's door clips starts (the door opens) and when it ends (the door shuts).
class VehicleSound : public engine::Behaviour {
 public:
  engine::Handle<engine::AudioSource> engineSource;
  engine::Handle<engine::AudioSource> tyreSource;
  engine::Handle<engine::AudioSource> doorSource;
  // Engine: pitch from idle (standing) to top (at topSpeed and above); full throttle adds throttlePitch.
  float idlePitch = 0.8f;
  float topPitch = 2.0f;
  float topSpeed = 25.0f;  // m/s
  float throttlePitch = 0.15f;
  float idleVolume = 0.35f;
  float topVolume = 0.8f;
  float response = 6.0f;  // how fast the note catches up, per second
  // Tyres: sideways speed (m/s) that counts as sliding; a brake pressed this hard above brakeSpeed.
  float slideSpeed = 3.0f;
  float hardBrake = 0.7f;
  float brakeSpeed = 8.0f;
  // Doors: clips of the vehicle's Animation that swing a door, and the sound of a door.
  std::vector<std::string> doorClips;
  std::string doorClip = "door";

  void update() override;

  // The engine's note at this speed (m/s, either direction) and throttle (-1..1), before smoothing.
  float enginePitch(float speed, float throttle) const;

 private:
  engine::VehicleController* vehicle() const;
  void updateEngine(const engine::VehicleController& v, float dt);
  void updateTyres(const engine::VehicleController& v);
  void updateDoors();

  bool started_ = false;
  float pitch_ = 0.0f;
  bool skidding_ = false;
  std::vector<bool> doorsMoving_;
};

}  // namespace levelplay
