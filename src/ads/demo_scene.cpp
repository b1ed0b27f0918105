/*
 * Draws two columns of buttons on each GUI pass and turns a press into one call on the ads facade.
 * Positions and sizes are worked out afresh from the current screen size, so no layout is stored
 * between passes. Two labels carry the second network's name, which is read from the ads
 * configuration and kept. A press does nothing when the facade lookup returns null.
 */
#include "ads/demo_scene.h"

#include <array>
#include <functional>

#include "ads/ads_facade.h"
#include "ads/house_ads_config.h"
#include "engine/core/world.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui_system.h"

namespace ads {

namespace {

// Left column rows 1-5, then right column rows 1-4 (there is no show-banner button).
constexpr std::array<float, 5> kRows{0.05f, 0.225f, 0.4f, 0.575f, 0.75f};
// Columns span 0.1 to 0.45 and 0.55 to 0.9 of the width. Rows lie 0.175 of the height apart and
// are 0.15 high, which leaves a gap of 0.025.
constexpr float kLeft = 0.1f, kRight = 0.55f, kWidth = 0.35f, kHeight = 0.15f, kFont = 0.035f;

// The file is read on the first call and the name is kept for the life of the process, so onGui
// can ask on each pass. A read fault is dropped here and leaves the default name.
const std::string& secondNetworkName() {
  static const std::string name = [] {
    std::string problem;
    return readAdNetworks(engine::findAssetsDir() / "data" / "ads.json", problem).secondNetworkName;
  }();
  return name;
}

}  // namespace

void DemoScene::onGui() {
  auto* ui = world().system<engine::ui::UiSystem>();
  if (!ui) return;
  const float W = ui->screenSize().x, H = ui->screenSize().y;
  // Truncated to whole pixels: a width of 1280 gives 44.8, so size 44.
  engine::ui::guiSetFontSize(static_cast<float>(static_cast<int>(W * kFont)));
  auto button = [&](float column, float row, const std::string& label) {
    return engine::ui::guiButton({column * W, row * H, kWidth * W, kHeight * H}, label);
  };
  // Each press goes to the facade as the game's own screens would send it.
  auto send = [&](const char* what, const std::function<void(AdsFacade&)>& op) {
    if (auto* ads = facade(world(), what)) op(*ads);
  };
  if (button(kLeft, kRows[0], "Request\nBanner")) send("request banner", &AdsFacade::requestBanner);
  if (button(kLeft, kRows[1], "Hide\nBanner")) send("hide banner", &AdsFacade::hideBanner);
  if (button(kLeft, kRows[2], "Request\nInterstitial")) send("request interstitial", &AdsFacade::requestInterstitial);
  if (button(kLeft, kRows[3], "Show\nInterstitial")) send("show interstitial", &AdsFacade::showInterstitial);
  if (button(kLeft, kRows[4], "Destroy\nInterstitial")) send("destroy interstitial", &AdsFacade::destroyInterstitial);
  if (button(kRight, kRows[0], "Request\nRewarded Ad")) send("load rewarded ad", &AdsFacade::loadRewardedAd);
  if (button(kRight, kRows[1], "Show\nRewarded Ad")) send("show rewarded ad", &AdsFacade::showRewardedAd);
  if (button(kRight, kRows[2], "Request\n" + secondNetworkName()))
    send("request second-network interstitial", &AdsFacade::requestSecondInterstitial);
  if (button(kRight, kRows[3], "Show\n" + secondNetworkName()))
    send("show second-network interstitial", &AdsFacade::showSecondInterstitial);
}

void DemoScene::ShowRectangleAd() {
  if (auto* ads = facade(world(), "request rectangle")) ads->requestRectangle("BottomLeft");
}

}  // namespace ads
