#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/native_ad.h"

namespace ads {

// What every ad request carries: the ad unit and the device registered for test ads.
struct AdRequest {
  std::string unitId;
  std::string testDeviceId;
};

// What an ad network does for the game. The facade decides what to tell the player; a back end only
// loads and shows. `show*` returns false when nothing was ready to show. Native ads are loaded
// straight from the service by the panels that show them.
class AdsBackend {
 public:
  using Earned = std::function<void()>;
  using NativeLoaded = std::function<void(std::shared_ptr<NativeAd>)>;
  using NativeFailed = std::function<void(const std::string& message)>;

  virtual ~AdsBackend() = default;
  virtual void start(const std::string& applicationId) = 0;
  virtual void requestBanner(const AdRequest& request) = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void requestRectangle(const AdRequest& request, const std::string& corner) = 0;
  virtual void requestInterstitial(const AdRequest& request) = 0;
  virtual bool showInterstitial() = 0;
  virtual void destroyInterstitial() = 0;
  virtual void loadRewardedAd(const AdRequest& request) = 0;
  // `earned` runs once if the player watches the video to its end, never if it is closed early.
  virtual bool showRewardedAd(Earned earned) = 0;
  virtual void requestSecondInterstitial() = 0;
  virtual bool showSecondInterstitial() = 0;
  // Later, on the main thread and never inside this call, one of the two callbacks runs.
  virtual void loadNativeAd(const AdRequest& request, NativeLoaded loaded, NativeFailed failed) = 0;
  // Every load from now on fails, as with no network (for playing the failure paths).
  virtual void setLoadsFail(bool) {}
};

}  // namespace ads
