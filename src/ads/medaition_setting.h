#pragma once
#include <filesystem>
#include <string>

namespace ads {

// The ad account's identifiers. They are settings of the publisher's account, kept in
// assets/data/ads.json ("units"), read the first time any of them is asked for and fixed from then on.
class MedaitionSetting {
 public:
  static const std::string& zorvoApId();
  static const std::string& zorvoBannerAdId();
  static const std::string& zorvoIntertetitalAdId();
  static const std::string& zorvoRewardedAdId();
  static const std::string& zorvoNativeAdId();
  static const std::string& testAdDeviceId();
  // Why the file could not be used (empty when it could); the identifiers are then empty.
  static const std::string& problem();

  struct Values {
    std::string zorvoApId, zorvoBannerAdId, zorvoIntertetitalAdId, zorvoRewardedAdId, zorvoNativeAdId, testAdDeviceId;
    std::string problem;
  };
  // Reads one file; a missing file, bad JSON or a missing or non-string identifier is a problem
  // that names the file and the identifier.
  static Values read(const std::filesystem::path& file);
  static std::filesystem::path file();

 private:
  static const Values& values();
};

}  // namespace ads
