/*
 * Asks the world's AdsBackend for a native ad and copies a loaded one into the panel's widgets.
 * Creation and enabling both lead to RequestNativeAd(), whose callbacks end in one of the two
 * Handle methods. A success stores the ad, raises unifiedNativeAdLoaded and calls ShowNativeAd(),
 * which lowers the flag again.
 */
#include "ads/native_ads_script.h"

#include "ads/ads_backend.h"
#include "ads/medaition_setting.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace ads {

void NativeAdsScript::onCreated() { RequestNativeAd(); }

// The flag is down again once an ad is laid out, so switching the panel on asks for a new ad even
// while it shows an old one.
void NativeAdsScript::onEnabled() {
  if (!unifiedNativeAdLoaded) RequestNativeAd();
}

void NativeAdsScript::RequestNativeAd() {
  auto* service = world().system<AdsBackend>();
  if (!service) {
    HandleNativeAdFailedToLoad("no ad service");
    return;
  }
  // The replies come later; the panel may be gone by then.
  auto self = handle<NativeAdsScript>();
  service->loadNativeAd(
      {MedaitionSetting::zorvoNativeAdId(), MedaitionSetting::testAdDeviceId()},
      [self](std::shared_ptr<NativeAd> ad) {
        if (auto* s = self.get()) s->world().guard(*s, "native ad loaded", [&] { s->HandleUnifiedNativeAdLoaded(ad); });
      },
      [self](const std::string& message) {
        if (auto* s = self.get()) s->HandleNativeAdFailedToLoad(message);
      });
}

void NativeAdsScript::HandleUnifiedNativeAdLoaded(std::shared_ptr<NativeAd> ad) {
  world().log().write("****************Native Ad  ----   loaded***********");
  nativeAd = std::move(ad);
  // Must be set before ShowNativeAd(), which returns at once while it is false.
  unifiedNativeAdLoaded = true;
  ShowNativeAd();
  // Looked up on this object, so it need not be the group in nativeAdCanvas; a panel without one
  // is left alone.
  if (auto* own = gameObject().getBehaviour<engine::ui::CanvasGroup>()) own->alpha = 1.0f;
}

void NativeAdsScript::HandleNativeAdFailedToLoad(const std::string& message) {
  world().log().write("Native ad failed to load: " + message);
}

void NativeAdsScript::ShowNativeAd() {
  if (!unifiedNativeAdLoaded) return;
  unifiedNativeAdLoaded = false;
  const std::string& icon = nativeAd->iconImage;
  nativeAdIconImage->gameObject().setActive(true);
  nativeAdHeadingText->text = nativeAd->headline;
  nativeAdAdvertiserText->text = nativeAd->advertiser;
  nativeAdStoreText->text = nativeAd->store;
  nativeAdBodyText->text = nativeAd->body;
  nativeAdIconImage->texture = icon;
  nativeAdCanvas->alpha = 1.0f;
  nativeAdChoicesAdImage->texture = nativeAd->adChoicesImage;
  // The advertiser and store texts are filled but not registered, because NativeAd has no slot for
  // them.
  nativeAd->registerIconImageGameObject(nativeAdIconImage->gameObject().handle());
  nativeAd->registerAdChoicesLogoGameObject(nativeAdChoicesAdImage->gameObject().handle());
  nativeAd->registerHeadlineTextGameObject(nativeAdHeadingText->gameObject().handle());
  nativeAd->registerBodyTextGameObject(nativeAdBodyText->gameObject().handle());
}

}  // namespace ads
