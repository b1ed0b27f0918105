/*
 * Checks the names built for level scenes and owned-vehicle keys, and that the menu scene's three
 * spellings become equal once normalised.
 */
#include "flow/scene_names.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_switcher.h"
#include "flow/pref_keys.h"

namespace {

TEST(SceneNames, LevelNamesHaveNoLeadingZeros) {
  EXPECT_EQ(flow::scenes::levelSceneName(1), "Level1");
  EXPECT_EQ(flow::scenes::levelSceneName(12), "Level12");
  EXPECT_EQ(flow::scenes::levelSceneName(flow::scenes::kMaxLevel), "Level20");
  EXPECT_EQ(flow::keys::ownedVehicle(8), "Vehicle8");
}

TEST(SceneNames, TheThreeMenuSpellingsAreOneScene) {
  using namespace flow::scenes;
  EXPECT_EQ(engine::normalSceneName(kMainmenu), engine::normalSceneName(kMainMenu));
  EXPECT_EQ(engine::normalSceneName(kMainmenu), engine::normalSceneName(kMainMenuSpaced));
  // Rules out a normalisation that would make different scenes equal.
  EXPECT_NE(engine::normalSceneName(kMainmenu), engine::normalSceneName(kGameOver));
}

}  // namespace
