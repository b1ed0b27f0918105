#pragma once
#include "ads/ads_backend.h"

namespace engine {
class Log;
}

namespace ads {

// The back end until a real ad network is bound: writes every request to the log ("ads: ...") and never
// has an ad ready, so every show reports that nothing was shown.
class OfflineAdsBackend : public AdsBackend {
 public:
  explicit OfflineAdsBackend(engine::Log& log) : log_(log) {}

  void start(const std::string& applicationId) override;
  void requestBanner() override;
  void showBanner() override;
  void hideBanner() override;
  void requestRectangle(const std::string& corner) override;
  void requestInterstitial() override;
  bool showInterstitial() override;
  void destroyInterstitial() override;
  void loadRewardedAd() override;
  bool showRewardedAd() override;
  void requestSecondInterstitial() override;
  bool showSecondInterstitial() override;

 private:
  void note(const std::string& what);
  engine::Log& log_;
};

}  // namespace ads
