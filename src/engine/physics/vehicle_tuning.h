#pragma once
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace engine {

class Log;

// One vehicle's handling, read from assets/data/vehicles.json (the file's "_doc" explains each field).
struct VehicleTuning {
  // Drivetrain: the push is the smaller of mass x acceleration and power / speed, so it tapers with speed;
  // drag and rolling resistance take their share, and the top speed is where they meet the push.
  float acceleration = 4.0f;         // m/s² of push at full throttle from standstill
  float enginePower = 55.0f;         // kW at the wheels
  float topSpeed = 0.0f;             // m/s the engine is governed to; 0: power and drag decide
  float reverseSpeed = 5.0f;         // m/s backward
  float dragArea = 1.1f;             // drag coefficient x frontal area, m²
  float rollingResistance = 0.013f;  // share of the weight that rolling costs
  float engineBraking = 0.3f;        // m/s² the engine holds back with no throttle
  float braking = 9.0f;              // m/s² asked at full brake; the tyres' grip caps it
  float steerAngle = 32.0f;          // degrees of front-wheel lock at low speed
  float cornerGrip = 1.0f;           // g of cornering that full steering asks at most; the lock falls above
  float steerRate = 120.0f;          // degrees per second the wheels turn
  float mass = 1200.0f;              // kg
  float centerOfMassHeight = 0.0f;   // m relative to the object's origin (negative: below)
  glm::vec3 size{1.8f, 1.2f, 4.2f};  // width, height, length of the body box
  float wheelRadius = 0.35f;
  float track = 1.6f;         // distance between left and right wheels
  float wheelbase = 2.6f;     // distance between front and rear axles
  float mountHeight = -0.3f;  // height of the suspension mounts below the object's origin
  float suspensionRestLength = 0.35f;
  float suspensionStiffness = 25.0f;  // per unit of mass
  float suspensionDamping = 3.0f;     // relaxation
  float suspensionCompression = 4.0f;
  float suspensionTravel = 0.25f;  // m
  float grip = 1.0f;               // tyre friction: the largest tyre force is grip x the wheel's load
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
