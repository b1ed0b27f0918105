#pragma once
#include <memory>

#include "ads/native_ad.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ui {
class CanvasGroup;
class RawImage;
class Text;
}  // namespace engine::ui

namespace ads {

// A native-ad panel laid out in the game's own widgets. It asks the ad service for an ad when it is
// created and each time it is switched on without one waiting, and lays every ad that loads into its
// widgets at once. It never hides anything: a panel keeps its scene-data look until an ad arrives,
// and keeps an ad it has shown until a later one replaces it.
class NativeAdsScript : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::CanvasGroup> nativeAdCanvas;
  engine::Handle<engine::ui::RawImage> nativeAdIconImage;
  engine::Handle<engine::ui::RawImage> nativeAdChoicesAdImage;
  engine::Handle<engine::ui::Text> nativeAdHeadingText;
  engine::Handle<engine::ui::Text> nativeAdAdvertiserText;
  engine::Handle<engine::ui::Text> nativeAdStoreText;
  engine::Handle<engine::ui::Text> nativeAdBodyText;

  void onCreated() override;
  void onEnabled() override;

  bool adWaiting() const { return unifiedNativeAdLoaded; }

 private:
  void RequestNativeAd();
  void HandleUnifiedNativeAdLoaded(std::shared_ptr<NativeAd> ad);
  void HandleNativeAdFailedToLoad(const std::string& message);
  void ShowNativeAd();

  std::shared_ptr<NativeAd> nativeAd;
  bool unifiedNativeAdLoaded = false;
};

}  // namespace ads
