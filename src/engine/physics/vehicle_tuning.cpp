/*
 * Turns the vehicle JSON into named tunings and looks them up. load() parses each entry on top of
 * the struct's defaults, so an entry need only state what differs. Parse errors travel as
 * exceptions up to load(), which logs them and returns false.
 */
#include "engine/physics/vehicle_tuning.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// An absent key leaves `out` at its default; a value of the wrong type, such as a string, throws
// and fails the whole load.
void read(const nlohmann::json& j, const char* key, float& out) {
  if (auto it = j.find(key); it != j.end()) out = it->get<float>();
}

VehicleTuning parse(const nlohmann::json& j) {
  VehicleTuning t;
  read(j, "acceleration", t.acceleration);
  read(j, "enginePower", t.enginePower);
  read(j, "topSpeed", t.topSpeed);
  read(j, "reverseSpeed", t.reverseSpeed);
  read(j, "dragArea", t.dragArea);
  read(j, "rollingResistance", t.rollingResistance);
  read(j, "engineBraking", t.engineBraking);
  read(j, "braking", t.braking);
  read(j, "steerAngle", t.steerAngle);
  read(j, "cornerGrip", t.cornerGrip);
  read(j, "steerRate", t.steerRate);
  read(j, "mass", t.mass);
  read(j, "centerOfMassHeight", t.centerOfMassHeight);
  // Needs three numbers: with [1.8, 1.2], at(2) throws.
  if (auto it = j.find("size"); it != j.end())
    t.size = {it->at(0).get<float>(), it->at(1).get<float>(), it->at(2).get<float>()};
  if (auto w = j.find("wheels"); w != j.end()) {
    read(*w, "radius", t.wheelRadius);
    read(*w, "track", t.track);
    read(*w, "wheelbase", t.wheelbase);
    read(*w, "mountHeight", t.mountHeight);
    read(*w, "grip", t.grip);
  }
  if (auto s = j.find("suspension"); s != j.end()) {
    read(*s, "restLength", t.suspensionRestLength);
    read(*s, "stiffness", t.suspensionStiffness);
    read(*s, "damping", t.suspensionDamping);
    read(*s, "compression", t.suspensionCompression);
    read(*s, "travel", t.suspensionTravel);
    read(*s, "rollInfluence", t.rollInfluence);
  }
  return t;
}
}  // namespace

bool VehicleTunings::load(const std::string& path, Log& log) {
  loaded_ = true;  // a missing file is reported once, not every time a vehicle asks
  std::ifstream in(path);
  if (!in) {
    log.write("vehicle tuning: cannot open " + path);
    return false;
  }
  try {
    const auto doc = nlohmann::json::parse(in);
    // Filled apart from entries_, so a throw at the third entry, say, leaves the old table whole
    // instead of half replaced.
    std::map<std::string, VehicleTuning> next;
    for (auto& [name, entry] : doc.at("vehicles").items()) next[name] = parse(entry);
    // Replaces the whole table: entries added earlier with set() go too, and pointers from find()
    // no longer hold.
    entries_ = std::move(next);
  } catch (const std::exception& e) {
    log.write("vehicle tuning: " + path + ": " + e.what());
    return false;
  }
  return true;
}

// Null for an unknown name, so the caller has to check before use.
const VehicleTuning* VehicleTunings::find(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : &it->second;
}

std::string defaultVehicleTuningPath() { return (assetsDir() / "data" / "vehicles.json").string(); }

}  // namespace engine
