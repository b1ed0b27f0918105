#pragma once
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace ads {

// One ad of our own catalogue, shown as a banner, an interstitial, a video or a native ad.
struct HouseAd {
  std::string headline, advertiser, store, body;
  std::string icon;  // image files under the assets
  std::string link;  // where the ad's action button leads (http/https)
  glm::vec4 color{0.2f, 0.4f, 0.7f, 1.0f};
};

// Tuning and catalogue of the house-ads back end, from assets/data/house_ads.json.
struct HouseAdsConfig {
  double loadSeconds = 0.6;             // real seconds from a request to its reply
  bool failLoads = false;               // every load replies "failed"
  double interstitialCloseAfter = 3.0;  // real seconds before an interstitial can be closed
  double rewardedSeconds = 10.0;        // length of a rewarded video
  double rewardedCloseAfter = 2.0;      // real seconds before a video can be skipped (paying nothing)
  std::string adChoicesImage;
  std::vector<HouseAd> ads;
};

// Which network serves the game's ads and the second network's name, from assets/data/ads.json.
struct AdNetworks {
  std::string network;  // empty: the house ads
  std::string secondNetworkName = "Kestrel";
};

// Both read the whole file; a fault names the file, the JSON path and what was expected, in `problem`,
// and leaves the defaults (an empty catalogue: every load fails with that message).
HouseAdsConfig readHouseAdsConfig(const std::filesystem::path& file, std::string& problem);
AdNetworks readAdNetworks(const std::filesystem::path& file, std::string& problem);

}  // namespace ads
