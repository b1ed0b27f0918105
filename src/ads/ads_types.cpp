#include "ads/ads_types.h"

#include "ads/ads_facade.h"
#include "engine/core/type_registry.h"

namespace ads {

void registerAdsTypes(engine::TypeRegistry& registry) {
  registry.add<AdsFacade>("AdsFacade")
      .field("applicationId", &AdsFacade::applicationId)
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
      .op("simulateRewardedCompleted", &AdsFacade::simulateRewardedCompleted);
}

}  // namespace ads
