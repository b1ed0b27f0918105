/*
 * Reads the two ad configuration files from JSON into plain structs. Helpers check each value as
 * they fetch it and throw a Fault carrying its JSON path. The two public readers catch that, put
 * the file name in front and hand the text back through problem. Both build a separate result and
 * copy it out at the end, so a caller gets either the complete file or the defaults.
 */
#include "ads/house_ads_config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ads {

namespace {

using nlohmann::json;

// A fault at a JSON path of the file being read.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

json load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw Fault("/: cannot be read");
  // Parsing with exceptions off yields a discarded value on bad syntax, so the check below reports
  // it in the same form as other faults.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw Fault("/: expected a JSON object");
  return doc;
}

// A missing key gives the fallback, but a key of the wrong type is a fault, null included. T
// follows the fallback, and types other than bool and string are treated as seconds.
template <class T>
T take(const json& at, const std::string& path, const char* key, T fallback) {
  if (!at.contains(key)) return fallback;
  const json& v = at[key];
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) throw Fault(path + "/" + key + ": expected true or false");
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!v.is_string()) throw Fault(path + "/" + key + ": expected a string");
  } else {
    if (!v.is_number() || v.get<double>() < 0) throw Fault(path + "/" + key + ": expected a number of seconds >= 0");
  }
  return v.get<T>();
}

// An empty string is refused just like a missing key.
std::string required(const json& at, const std::string& path, const char* key) {
  if (!at.contains(key) || !at[key].is_string() || at[key].get<std::string>().empty())
    throw Fault(path + "/" + key + ": expected a text");
  return at[key].get<std::string>();
}

HouseAd readAd(const json& a, const std::string& path) {
  if (!a.is_object()) throw Fault(path + ": expected an ad object");
  HouseAd ad;
  ad.headline = required(a, path, "headline");
  ad.advertiser = required(a, path, "advertiser");
  ad.store = required(a, path, "store");
  ad.body = required(a, path, "body");
  ad.icon = required(a, path, "icon");
  ad.link = take<std::string>(a, path, "link", "");
  if (a.contains("color")) {
    const json& c = a["color"];
    if (!c.is_array() || c.size() < 3 || c.size() > 4) throw Fault(path + "/color: expected [r, g, b] in 0..1");
    for (std::size_t i = 0; i < c.size(); ++i) {
      if (!c[i].is_number()) throw Fault(path + "/color/" + std::to_string(i) + ": expected a number");
      // Entries overwrite the default colour one by one, so a list of three keeps the default
      // alpha of 1.
      ad.color[static_cast<int>(i)] = c[i].get<float>();
    }
  }
  return ad;
}

}  // namespace

// One bad entry rejects the whole file. An empty headline in the second ad gives "/ads/1/headline:
// expected a text" after the file name, and the ads already read are discarded. On success problem
// is cleared.
HouseAdsConfig readHouseAdsConfig(const std::filesystem::path& file, std::string& problem) {
  HouseAdsConfig c;
  try {
    const json doc = load(file);
    HouseAdsConfig r;
    r.loadSeconds = take(doc, "", "loadSeconds", r.loadSeconds);
    r.failLoads = take(doc, "", "failLoads", r.failLoads);
    r.interstitialCloseAfter = take(doc, "", "interstitialCloseAfter", r.interstitialCloseAfter);
    r.rewardedSeconds = take(doc, "", "rewardedSeconds", r.rewardedSeconds);
    r.rewardedCloseAfter = take(doc, "", "rewardedCloseAfter", r.rewardedCloseAfter);
    r.adChoicesImage = required(doc, "", "adChoicesImage");
    if (!doc.contains("ads") || !doc["ads"].is_array() || doc["ads"].empty())
      throw Fault("/ads: expected a list of at least one ad");
    for (std::size_t i = 0; i < doc["ads"].size(); ++i)
      r.ads.push_back(readAd(doc["ads"][i], "/ads/" + std::to_string(i)));
    c = std::move(r);
    problem.clear();
  } catch (const std::exception& e) {
    problem = file.string() + ": " + e.what();
  }
  return c;
}

AdNetworks readAdNetworks(const std::filesystem::path& file, std::string& problem) {
  AdNetworks n;
  try {
    const json doc = load(file);
    AdNetworks r;
    r.network = take<std::string>(doc, "", "network", "");
    // An absent name keeps the struct's default, while an absent network above becomes empty.
    r.secondNetworkName = take<std::string>(doc, "", "secondNetwork", r.secondNetworkName);
    n = std::move(r);
    problem.clear();
  } catch (const std::exception& e) {
    problem = file.string() + ": " + e.what();
  }
  return n;
}

}  // namespace ads
