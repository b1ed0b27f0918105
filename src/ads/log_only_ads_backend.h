#pragma once
#include "ads/ads_backend.h"

namespace engine {
class Log;
}

namespace ads {

// For a world without the ad service (a test world, a tool): writes every request to the log
// ("ads: ...") and never has an ad ready. Native loads are refused at once in the log only.
class LogOnlyAdsBackend : public AdsBackend {
 public:
  explicit LogOnlyAdsBackend(engine::Log& log) : log_(log) {}

  void start(const std::string& applicationId) override;
  void requestBanner(const AdRequest& request) override;
  void showBanner() override;
  void hideBanner() override;
  void requestRectangle(const AdRequest& request, const std::string& corner) override;
  void requestInterstitial(const AdRequest& request) override;
  bool showInterstitial() override;
  void destroyInterstitial() override;
  void loadRewardedAd(const AdRequest& request) override;
  bool showRewardedAd(Earned earned) override;
  void requestSecondInterstitial() override;
  bool showSecondInterstitial() override;
  void loadNativeAd(const AdRequest& request, NativeLoaded loaded, NativeFailed failed) override;

 private:
  void note(const std::string& what);
  engine::Log& log_;
};

}  // namespace ads
