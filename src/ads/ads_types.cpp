/*
 * Tells the type registry about the advertising behaviours, so that scene data can name them, fill
 * their fields and bind events to their operations. The strings are the names that data uses,
 * separate from the C++ identifiers, so renaming one breaks the scenes that mention it.
 */
#include "ads/ads_types.h"

#include "ads/ads_facade.h"
#include "ads/demo_scene.h"
#include "ads/gui_manager.h"
#include "ads/native_ads_script.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace ads {

// rewardedAdCompleted is a field, so a scene can list listeners of its own beside those added in
// code. The calls that add and remove listeners are not registered and can be reached only from
// C++.
void registerAdsTypes(engine::TypeRegistry& registry) {
  registry.add<AdsFacade>("AdsFacade")
      .field("rewardedAdCompleted", &AdsFacade::rewardedAdCompleted)
      .op("requestBanner", &AdsFacade::requestBanner)
      .op("showBanner", &AdsFacade::showBanner)
      .op("hideBanner", &AdsFacade::hideBanner)
      .op("requestRectangle", &AdsFacade::requestRectangle)
      .op("requestInterstitial", &AdsFacade::requestInterstitial)
      .op("showInterstitial", &AdsFacade::showInterstitial)
      .op("destroyInterstitial", &AdsFacade::destroyInterstitial)
      .op("loadRewardedAd", &AdsFacade::loadRewardedAd)
      .op("showRewardedAd", &AdsFacade::showRewardedAd)
      .op("requestSecondInterstitial", &AdsFacade::requestSecondInterstitial)
      .op("showSecondInterstitial", &AdsFacade::showSecondInterstitial)
      .op("setLoadsFail", &AdsFacade::setLoadsFail)
      .op("simulateRewardedCompleted", &AdsFacade::simulateRewardedCompleted);
  registry.add<NativeAdsScript>("NativeAdsScript")
      .field("nativeAdCanvas", &NativeAdsScript::nativeAdCanvas)
      .field("nativeAdIconImage", &NativeAdsScript::nativeAdIconImage)
      .field("nativeAdChoicesAdImage", &NativeAdsScript::nativeAdChoicesAdImage)
      .field("nativeAdHeadingText", &NativeAdsScript::nativeAdHeadingText)
      .field("nativeAdAdvertiserText", &NativeAdsScript::nativeAdAdvertiserText)
      .field("nativeAdStoreText", &NativeAdsScript::nativeAdStoreText)
      .field("nativeAdBodyText", &NativeAdsScript::nativeAdBodyText);
  registry.add<DemoScene>("DemoScene").op("ShowRectangleAd", &DemoScene::ShowRectangleAd);
  // Registered by name alone: a scene can attach it but has no settings or operations to use.
  registry.add<GuiManager>("GuiManager");
}

}  // namespace ads
