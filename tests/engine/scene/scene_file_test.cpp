/*
 * Loads the "good" fixture scenes through a SceneLoader and checks the objects that come out:
 * field values, references, prefab instances and their overrides. It also covers the lookup of
 * scene names, the moment of the switch and the refusal of unknown names. activateNow puts the
 * scene in place before it returns, while loadNow leaves the old one until the frame ends.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/scene/check_scenes.h"
#include "engine/scene/scene_loader.h"
#include "probe_types.h"
#include "support/test_world.h"

using namespace engine;
using namespace scene_test;

namespace {

// log and loader are both initialised from world, so world must stay the first member.
struct SceneFileTest : ::testing::Test {
  testsupport::TestWorld world{registerProbeTypes};
  const std::vector<std::string>& log = world.logLines();
  SceneLoader* loader = &world->addSystem<SceneLoader>(*world, SceneCatalogue(fixtures() / "good"));
};

TEST_F(SceneFileTest, FillsEverySettingKindAndExpandsPrefabInstancesWithTheirOwnReferences) {
  ASSERT_TRUE(loader->activateNow("Town")) << (log.empty() ? "" : log.back());
  EXPECT_EQ(world->sceneName(), "Town");

  GameObject* stop = world->findPath("Town/Stop1");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->tag(), "PassengerStart");
  EXPECT_TRUE(math::samePosition(stop->transform().localPosition(), {1, 0, 2}));
  EXPECT_NEAR(stop->transform().localEulerAngles().y, 90.0f, 1e-3);

  auto* probe = world->findPath("Probe")->getBehaviour<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->count, 3);
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->label, "hi");
  EXPECT_EQ(probe->offset, glm::vec3(1, 2, 3));
  EXPECT_NEAR(probe->tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(probe->tint.r, 1.0f);
  // References are compared by address: they must lead to the very object in the world, not to one
  // that merely looks the same.
  EXPECT_EQ(probe->target.get(), stop);
  EXPECT_EQ(probe->marker.get(), world->findPath("Town/Bus1/Door")->getBehaviour<Marker>());
  ASSERT_EQ(probe->stops.size(), 2u);
  EXPECT_EQ(probe->stops[0].get(), stop);
  // An empty reference keeps its slot instead of being dropped, so the indexes still match the
  // scene data.
  EXPECT_EQ(probe->stops[1].get(), nullptr);
  ASSERT_EQ(probe->markers.size(), 1u);
  EXPECT_EQ(probe->markers[0].get(), stop->getBehaviour<Marker>());
  EXPECT_EQ((*probe->extra)["any"][1], "x");
  EXPECT_EQ(probe->names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(probe->times, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(probe->ids, (std::vector<int>{4, 5}));
  ASSERT_EQ(probe->points.size(), 2u);
  EXPECT_EQ(probe->points[1], glm::vec3(1, 1, 1));

  // Each instance's references point into that instance; overrides touch only the instance they name.
  GameObject* bus1 = world->findPath("Town/Bus1");
  GameObject* bus2 = world->findPath("Town/Bus2");
  ASSERT_TRUE(bus1 && bus2);
  EXPECT_EQ(bus1->tag(), "Vehicle");
  EXPECT_TRUE(math::samePosition(bus1->transform().localPosition(), {10, 0, 0}));
  EXPECT_EQ(bus1->getBehaviour<Probe>()->target.get(), bus1->child(0));
  EXPECT_EQ(bus2->getBehaviour<Probe>()->target.get(), bus2->child(0));
  EXPECT_EQ(bus2->getBehaviour<Probe>()->marker.get(), bus2->child(0)->getBehaviour<Marker>());
  EXPECT_FALSE(bus1->child(0)->activeSelf());
  EXPECT_TRUE(bus2->child(0)->activeSelf());
  EXPECT_EQ(bus1->child(0)->getBehaviour<Marker>()->value, 3);
  EXPECT_EQ(bus2->child(0)->getBehaviour<Marker>()->value, 1);
  ASSERT_EQ(bus1->childCount(), 2u);
  EXPECT_EQ(bus1->child(1)->name(), "Roof");

  // Comes last because it changes what was checked above: the marker of the second bus goes from 1
  // to 42, and the stop is switched off.
  probe->onHit.invoke();
  EXPECT_EQ(stop->getBehaviour<Marker>()->value, 8);
  EXPECT_EQ(bus2->child(0)->getBehaviour<Marker>()->value, 42);
  EXPECT_FALSE(stop->activeSelf());
}

TEST_F(SceneFileTest, CatalogueFindsScenesIgnoringSpacesAndCase) {
  const auto& cat = loader->catalogue();
  for (const char* spelling : {"Mainmenu", "MainMenu", "Main Menu", "main menu"}) {
    auto e = cat.find(spelling);
    // The entry is dereferenced on the next line, so a failed lookup has to end the test here.
    ASSERT_TRUE(e) << spelling;
    EXPECT_EQ(e->name, "MainMenu");
  }
  // The whole name must match, so one extra letter is a different scene. Blank names find nothing,
  // even though spaces are otherwise ignored.
  EXPECT_FALSE(cat.find("Main Menus"));
  EXPECT_FALSE(cat.find(""));
  EXPECT_FALSE(cat.find("   "));
}

TEST_F(SceneFileTest, LoadNowSwitchesAtTheEndOfTheFrameAndKeepsSurvivors) {
  ASSERT_TRUE(loader->activateNow("Town"));
  GameObject& keeper = world->createObject("Keeper");
  // Without this call Keeper would go the way of Town when the scene is replaced.
  world->keepAcrossLoads(keeper);
  ASSERT_TRUE(loader->loadNow("main menu"));
  EXPECT_EQ(world->sceneName(), "Town");  // nothing changes before the frame ends
  EXPECT_NE(world->findPath("Town"), nullptr);
  world->step(1.0 / 60);
  EXPECT_EQ(world->sceneName(), "MainMenu");
  EXPECT_EQ(loader->activeSceneName(), "MainMenu");
  EXPECT_EQ(world->findPath("Town"), nullptr);
  EXPECT_NE(world->findPath("Menu"), nullptr);
  EXPECT_NE(world->findPath("Keeper"), nullptr);
}

TEST_F(SceneFileTest, UnknownSceneNameLogsAndChangesNothing) {
  ASSERT_TRUE(loader->activateNow("Town"));
  EXPECT_FALSE(loader->loadNow("Level99"));
  EXPECT_EQ(loader->loadInBackground("Level99"), nullptr);
  // Runs a full frame, since a switch queued by mistake would show only at its end.
  world->step(1.0 / 60);
  EXPECT_EQ(world->sceneName(), "Town");
  EXPECT_NE(world->findPath("Town/Stop1"), nullptr);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("no scene named \"Level99\""), std::string::npos);
}

TEST_F(SceneFileTest, CheckScenesPassesAGoodFolder) {
  // Each error becomes a failure of its own with its full text; an empty list passes.
  for (auto& e : checkScenes(fixtures() / "good", world.registry)) ADD_FAILURE() << e.text();
}

}  // namespace
