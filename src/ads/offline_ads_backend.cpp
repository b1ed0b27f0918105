/*
 * Answers each AdsBackend call with a log line and keeps no state between calls, so a show returns
 * false even straight after its request. Callers of showBanner() get no such answer, as it returns
 * nothing.
 */
#include "ads/offline_ads_backend.h"

#include "engine/core/log.h"

namespace ads {

// The prefix is added here alone: requestRectangle("TopLeft") ends up in the log as "ads: request
// rectangle at TopLeft".
void OfflineAdsBackend::note(const std::string& what) { log_.write("ads: " + what); }

void OfflineAdsBackend::start(const std::string& applicationId) { note("start ad service " + applicationId); }
void OfflineAdsBackend::requestBanner() { note("request banner"); }
void OfflineAdsBackend::showBanner() { note("show banner"); }
void OfflineAdsBackend::hideBanner() { note("hide banner"); }
void OfflineAdsBackend::requestRectangle(const std::string& corner) { note("request rectangle at " + corner); }
void OfflineAdsBackend::requestInterstitial() { note("request interstitial"); }
bool OfflineAdsBackend::showInterstitial() {
  note("show interstitial");
  return false;
}
void OfflineAdsBackend::destroyInterstitial() { note("destroy interstitial"); }
void OfflineAdsBackend::loadRewardedAd() { note("load rewarded ad"); }
bool OfflineAdsBackend::showRewardedAd() {
  note("show rewarded ad");
  return false;
}
void OfflineAdsBackend::requestSecondInterstitial() { note("request second-network interstitial"); }
bool OfflineAdsBackend::showSecondInterstitial() {
  note("show second-network interstitial");
  return false;
}

}  // namespace ads
