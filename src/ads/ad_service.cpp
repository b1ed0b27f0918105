/*
 * Sets up advertising for a world: it reads two data files, logs the problems they report and adds
 * the house ads, published as the AdsBackend that AdsFacade looks up. A network named in the file
 * only earns a log line, since the house ads are added either way.
 */
#include "ads/ad_service.h"

#include "ads/house_ads.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/world.h"
#include "engine/scene/scene_catalogue.h"

namespace ads {

void addAdService(engine::World& world, engine::ui::UiSystem* ui, bool headless) {
  const std::filesystem::path assets = engine::findAssetsDir();
  std::string problem;
  const AdNetworks networks = readAdNetworks(assets / "data" / "ads.json", problem);
  if (!problem.empty()) world.log().write("ads: " + problem);
  if (!networks.network.empty())
    world.log().write("ads: no back end for the network \"" + networks.network + "\" is built in; house ads serve");
  HouseAdsConfig config = readHouseAdsConfig(assets / "data" / "house_ads.json", problem);
  if (!problem.empty()) world.log().write("ads: " + problem);
  // HouseAds is handed the queue, so one must exist first; a queue already in the world is reused.
  auto* queue = world.system<engine::MainThreadQueue>();
  if (!queue) queue = &world.addSystem<engine::MainThreadQueue>();
  auto& house =
      world.addSystem<HouseAds>(world, *queue, ui, std::move(config), assets, networks.secondNetworkName, headless);
  world.provide<AdsBackend>(house);
}

}  // namespace ads
