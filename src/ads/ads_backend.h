#pragma once
#include <string>

namespace ads {

// What an ad network does for the facade. The facade decides what to tell the player; a back end only
// loads and shows. `show*` returns false when nothing was ready to show.
class AdsBackend {
 public:
  virtual ~AdsBackend() = default;
  virtual void start(const std::string& applicationId) = 0;
  virtual void requestBanner() = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void requestRectangle(const std::string& corner) = 0;
  virtual void requestInterstitial() = 0;
  virtual bool showInterstitial() = 0;
  virtual void destroyInterstitial() = 0;
  virtual void loadRewardedAd() = 0;
  virtual bool showRewardedAd() = 0;
  virtual void requestSecondInterstitial() = 0;
  virtual bool showSecondInterstitial() = 0;
};

}  // namespace ads
