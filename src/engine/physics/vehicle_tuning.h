#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace engine {

class Log;

// One vehicle's handling, read from assets/data/vehicles.json (the file's "_doc" explains each field).
struct VehicleTuning {
  float topSpeed = 16.0f;             // m/s forward
  float reverseSpeed = 5.0f;          // m/s backward
  float acceleration = 5.0f;          // m/s² at full throttle
  float braking = 9.0f;               // m/s² at full brake
  float coastDeceleration = 1.0f;     // m/s² with no throttle or brake
  float steerAngle = 32.0f;           // degrees of front-wheel lock at standstill
  float steerAngleAtTopSpeed = 8.0f;  // degrees of lock at top speed
  float steerRate = 120.0f;           // degrees per second the wheels turn
  float mass = 1200.0f;               // kg
  glm::vec3 size{1.8f, 1.2f, 4.2f};   // width, height, length of the body box
  float wheelRadius = 0.35f;
  float track = 1.6f;         // distance between left and right wheels
  float wheelbase = 2.6f;     // distance between front and rear axles
  float mountHeight = -0.3f;  // height of the suspension mounts below the object's origin
  float suspensionRestLength = 0.35f;
  float suspensionStiffness = 25.0f;  // per unit of mass
  float suspensionDamping = 3.0f;     // relaxation
  float suspensionCompression = 4.0f;
  float suspensionTravel = 0.25f;  // m
  float grip = 1.4f;               // tyre friction (Bullet friction slip)
  float rollInfluence = 0.1f;      // 0: no body roll from cornering, 1: full
};

// Every tuning entry by name; an unknown name gives the defaults above.
class VehicleTunings {
 public:
  // Reads the file; on a fault writes one log line and keeps what it had.
  bool load(const std::string& path, Log& log);
  bool loaded() const { return loaded_; }
  const VehicleTuning* find(const std::string& name) const;
  void set(const std::string& name, const VehicleTuning& t) { entries_[name] = t; }

 private:
  std::map<std::string, VehicleTuning> entries_;
  bool loaded_ = false;
};

// data/vehicles.json in the assets folder (engine::assetsDir).
std::string defaultVehicleTuningPath();

}  // namespace engine
