/*
 * Stands in for an ad service by writing a log line for each call and doing nothing else. It keeps
 * no ad state, so a request has no effect on a later show.
 */
#include "ads/log_only_ads_backend.h"

#include "engine/core/log.h"

namespace ads {

void LogOnlyAdsBackend::note(const std::string& what) { log_.write("ads: " + what); }

void LogOnlyAdsBackend::start(const std::string& applicationId) { note("start ad service " + applicationId); }
void LogOnlyAdsBackend::requestBanner(const AdRequest&) { note("request banner"); }
void LogOnlyAdsBackend::showBanner() { note("show banner"); }
void LogOnlyAdsBackend::hideBanner() { note("hide banner"); }
void LogOnlyAdsBackend::requestRectangle(const AdRequest&, const std::string& corner) {
  note("request rectangle at " + corner);
}
void LogOnlyAdsBackend::requestInterstitial(const AdRequest&) { note("request interstitial"); }
// Returns false whatever was requested before, which tells the caller that no ad came up.
bool LogOnlyAdsBackend::showInterstitial() {
  note("show interstitial");
  return false;
}
void LogOnlyAdsBackend::destroyInterstitial() { note("destroy interstitial"); }
void LogOnlyAdsBackend::loadRewardedAd(const AdRequest&) { note("load rewarded ad"); }
// The reward callback is discarded without being called, so nothing is paid.
bool LogOnlyAdsBackend::showRewardedAd(Earned) {
  note("show rewarded ad");
  return false;
}
void LogOnlyAdsBackend::requestSecondInterstitial() { note("request second-network interstitial"); }
bool LogOnlyAdsBackend::showSecondInterstitial() {
  note("show second-network interstitial");
  return false;
}
// Neither callback runs, not even the failure one, so a caller must not wait for an answer.
void LogOnlyAdsBackend::loadNativeAd(const AdRequest&, NativeLoaded, NativeFailed) {
  note("load native ad (no ad service: it never loads)");
}

}  // namespace ads
