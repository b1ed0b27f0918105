#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_facade.h"
#include "ads/ads_types.h"
#include "ads/house_ads.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/world.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/ui/dialogs.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"

namespace adstest {

using namespace engine;

inline constexpr double kDt = 1.0 / 60.0;

// A world with the widgets, the dialogs, the house ads on short timings, the shipped catalogue and one
// facade. `headless` is off by default, so full-screen ads stay up until a test closes them.
struct AdsWorld : ::testing::Test {
  TypeRegistry registry;
  std::unique_ptr<World> world;
  ui::UiSystem* ui = nullptr;
  ui::Dialogs* dialogs = nullptr;
  ads::HouseAds* house = nullptr;
  ads::AdsFacade* facade = nullptr;
  std::vector<std::string> log;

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

  void build(bool headless) {
    ui::registerUiTypes(registry);
    ads::registerAdsTypes(registry);
    world = std::make_unique<World>(registry);
    world->log().setEcho(false);
    world->log().addSink([this](std::string_view l) { log.emplace_back(l); });
    ui = &world->addSystem<ui::UiSystem>();
    auto& queue = world->addSystem<MainThreadQueue>();
    house = &world->addSystem<ads::HouseAds>(*world, queue, ui, config(), findAssetsDir(), "Kestrel", headless);
    world->provide<ads::AdsBackend>(*house);
    dialogs = &world->addSystem<ui::Dialogs>(*ui, headless);
    facade = &world->createObject("AdsFacade").addBehaviour<ads::AdsFacade>();
    frames(1);
  }

  void TearDown() override { world.reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world->step(kDt);
  }
  void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }
  void tap(glm::vec2 p) {
    ui->pointerQueue().down(0, p);
    frames(1);
    ui->pointerQueue().up(0, p);
    frames(1);
  }
  glm::vec2 closeButton() const { return house->closeButtonRect(ui->screenSize()).centre(); }
  int logCount(const std::string& text) const {
    int n = 0;
    for (const auto& l : log)
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace adstest
