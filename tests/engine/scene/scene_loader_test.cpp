/*
 * Runs SceneLoader's background loading frame by frame, once on a generated scene read by another
 * thread and once with activation held back. The tests poll the load handle: progress climbs to 1,
 * done turns true, and the world changes scene at the end of the frame after that. Clearing
 * allowActivation stops a load between full progress and done.
 */
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "probe_types.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using namespace engine;
using namespace scene_test;
namespace fs = std::filesystem;

namespace {

// A scene of `streets` x 20 objects, each street's markers referencing their neighbour.
void writeBigScene(const fs::path& file, int streets) {
  nlohmann::json objects = nlohmann::json::array();
  for (int s = 0; s < streets; ++s) {
    nlohmann::json street = {{"name", "Street" + std::to_string(s)}, {"children", nlohmann::json::array()}};
    // 19 houses and the street itself make 20 objects, so 150 streets give 3,000.
    for (int h = 0; h < 19; ++h) {
      // nlohmann::json turns a brace list of name and value pairs into an object. The extra braces
      // around the component make "components" an array, which push_back can then extend.
      nlohmann::json house = {{"name", "House" + std::to_string(h)},
                              {"transform", {{"position", {s, 0, h}}}},
                              {"components", {{{"type", "Marker"}, {"settings", {{"value", h}}}}}}};
      // The first house has no neighbour before it and gets no Probe. In Street3, House5 refers to
      // "Street3/House4".
      if (h > 0)
        house["components"].push_back(
            {{"type", "Probe"},
             {"settings", {{"target", {{"ref", "Street" + std::to_string(s) + "/House" + std::to_string(h - 1)}}}}}});
      street["children"].push_back(house);
    }
    objects.push_back(street);
  }
  std::ofstream(file) << nlohmann::json{{"objects", objects}}.dump();
}

TEST(SceneLoaderBackground, ProgressRisesOverFramesThenTheSceneActivates) {
  const testsupport::TempDir dir("bg");
  fs::create_directories(dir / "scenes");
  writeBigScene(dir / "scenes" / "Big.json", 150);  // 3,000 objects
  testsupport::TestWorld world{registerProbeTypes};
  auto& loader = world->addSystem<SceneLoader>(*world, SceneCatalogue(dir.path()));
  world->setSceneName("Before");
  world->keepAcrossLoads(world->createObject("Facade"));
  world->createObject("OldStuff");

  auto load = loader.loadInBackground("big");
  EXPECT_FALSE(load->done);
  EXPECT_EQ(load->progress, 0.0f);
  std::vector<float> seen;
  // Real time, not frames: the file is read on another thread while frames go on.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The deadline keeps a read that never finishes from hanging the test; the ASSERT after the loop
  // then reports it.
  while (!load->done && std::chrono::steady_clock::now() < deadline) {
    world.frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    // Only changes are recorded, so the size of the list counts distinct steps: 0, 0.2, 0.2, 0.5
    // would give three.
    if (seen.empty() || load->progress != seen.back()) seen.push_back(load->progress);
    if (!load->done) {
      EXPECT_EQ(world->sceneName(), "Before");
    }
  }
  ASSERT_TRUE(load->done);
  EXPECT_FALSE(load->failed);
  EXPECT_GE(seen.size(), 5u) << "progress should move over several frames";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 1.0f);

  world.frames(1);  // the switch happens at the end of the next frame
  EXPECT_EQ(world->sceneName(), "Big");
  EXPECT_EQ(world->find("OldStuff"), nullptr);
  EXPECT_NE(world->find("Facade"), nullptr);
  GameObject* h5 = world->findPath("Street149/House5");
  ASSERT_NE(h5, nullptr);
  EXPECT_EQ(h5->getBehaviour<Probe>()->target.get(), world->findPath("Street149/House4"));
  int count = 0;
  world->visit([&](GameObject&) { return ++count, true; });
  // The one extra object is Facade, kept across the load.
  EXPECT_EQ(count, 3000 + 1);
}

TEST(SceneLoaderBackground, HeldActivationWaitsForTheSwitch) {
  testsupport::TestWorld world{registerProbeTypes};
  auto& loader = world->addSystem<SceneLoader>(*world, SceneCatalogue(fixtures() / "good"));
  loader.setWaitForReads(true);
  world->setSceneName("Before");
  auto load = loader.loadInBackground("Mainmenu");
  // Set before the first frame runs, so the load cannot finish earlier.
  load->allowActivation = false;
  for (int i = 0; i < 10 && load->progress < 1.0f; ++i) world.frames(1);
  // Further frames at full progress show that the load stays held and is not merely slow.
  world.frames(5);
  EXPECT_FALSE(load->done);
  EXPECT_EQ(world->sceneName(), "Before");
  load->allowActivation = true;
  world.frames(1);
  EXPECT_TRUE(load->done);
  world.frames(1);
  EXPECT_EQ(world->sceneName(), "MainMenu");
}

}  // namespace
