#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_facade.h"
#include "ads/ads_types.h"
#include "ads/house_ads.h"
#include "engine/core/main_thread_queue.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/ui/dialogs.h"
#include "engine/ui/ui_types.h"
#include "support/test_world.h"

namespace adstest {

using namespace engine;

inline constexpr double kDt = 1.0 / 60.0;

// A world with the widgets, the dialogs, the house ads on short timings, the shipped catalogue and one
// facade. `headless` is off by default, so full-screen ads stay up until a test closes them.
struct AdsWorld : ::testing::Test {
  testsupport::TestWorld world{ui::registerUiTypes, ads::registerAdsTypes};
  ui::UiSystem* ui = nullptr;
  ui::Dialogs* dialogs = nullptr;
  ads::HouseAds* house = nullptr;
  ads::AdsFacade* facade = nullptr;

  static ads::HouseAdsConfig config() {
    std::string problem;
    ads::HouseAdsConfig c = ads::readHouseAdsConfig(findAssetsDir() / "data" / "house_ads.json", problem);
    EXPECT_EQ(problem, "");
    c.loadSeconds = 0.5;
    c.interstitialCloseAfter = 3;
    c.rewardedSeconds = 5;
    c.rewardedCloseAfter = 2;
    return c;
  }

  void SetUp() override { build(false); }

  // Once per test, from SetUp.
  void build(bool headless) {
    ui = &world.withUi().get<ui::UiSystem>();
    auto& queue = world->addSystem<MainThreadQueue>();
    house = &world->addSystem<ads::HouseAds>(*world, queue, ui, config(), findAssetsDir(), "Kestrel", headless);
    world->provide<ads::AdsBackend>(*house);
    dialogs = &world->addSystem<ui::Dialogs>(*ui, headless);
    facade = &world->createObject("AdsFacade").addBehaviour<ads::AdsFacade>();
    world.frames(1);
  }

  void tap(glm::vec2 p) {
    ui->pointerQueue().down(0, p);
    world.frames(1);
    ui->pointerQueue().up(0, p);
    world.frames(1);
  }
  glm::vec2 closeButton() const { return house->closeButtonRect(ui->screenSize()).centre(); }
};

}  // namespace adstest
