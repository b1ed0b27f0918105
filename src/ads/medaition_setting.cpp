/*
 * Loads the ad identifiers from the "units" object of a JSON file and serves them through static
 * accessors. Each accessor goes through values(), which runs read() on file() once and keeps the
 * result, so a changed file is seen only after a restart. A read gives either the full set or none
 * of it: on failure only problem is filled.
 */
#include "ads/medaition_setting.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/scene/scene_catalogue.h"

namespace ads {

namespace {

// Pairs each JSON key with the member it fills, so that read() checks and copies them in one loop.
// A new identifier needs a row here too, or it stays empty.
const std::pair<const char*, std::string MedaitionSetting::Values::*> kFields[] = {
    {"zorvoApId", &MedaitionSetting::Values::zorvoApId},
    {"zorvoBannerAdId", &MedaitionSetting::Values::zorvoBannerAdId},
    {"zorvoIntertetitalAdId", &MedaitionSetting::Values::zorvoIntertetitalAdId},
    {"zorvoRewardedAdId", &MedaitionSetting::Values::zorvoRewardedAdId},
    {"zorvoNativeAdId", &MedaitionSetting::Values::zorvoNativeAdId},
    {"testAdDeviceId", &MedaitionSetting::Values::testAdDeviceId},
};

}  // namespace

std::filesystem::path MedaitionSetting::file() { return engine::findAssetsDir() / "data" / "ads.json"; }

MedaitionSetting::Values MedaitionSetting::read(const std::filesystem::path& path) {
  Values v;
  std::ifstream in(path);
  if (!in) {
    v.problem = path.string() + ": cannot be read";
    return v;
  }
  // The false argument turns parse exceptions off: malformed text gives a discarded value, which
  // the next test catches.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("units") || !doc["units"].is_object()) {
    v.problem = path.string() + ": /units: expected an object of ad identifiers";
    return v;
  }
  const nlohmann::json& units = doc["units"];
  // Filled apart from v, so a failure at the fourth key does not return the first three.
  Values found;
  for (const auto& [name, member] : kFields) {
    if (!units.contains(name) || !units[name].is_string()) {
      v.problem = path.string() + ": /units/" + name + ": expected a string";
      return v;
    }
    found.*member = units[name].get<std::string>();
  }
  return found;
}

const MedaitionSetting::Values& MedaitionSetting::values() {
  static const Values v = read(file());
  return v;
}

const std::string& MedaitionSetting::zorvoApId() { return values().zorvoApId; }
const std::string& MedaitionSetting::zorvoBannerAdId() { return values().zorvoBannerAdId; }
const std::string& MedaitionSetting::zorvoIntertetitalAdId() { return values().zorvoIntertetitalAdId; }
const std::string& MedaitionSetting::zorvoRewardedAdId() { return values().zorvoRewardedAdId; }
const std::string& MedaitionSetting::zorvoNativeAdId() { return values().zorvoNativeAdId; }
const std::string& MedaitionSetting::testAdDeviceId() { return values().testAdDeviceId; }
const std::string& MedaitionSetting::problem() { return values().problem; }

}  // namespace ads
