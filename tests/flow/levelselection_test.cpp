/*
 * Tests the level selection screen in the miniature menu scene: which buttons lose their lock
 * mark, what a pick stores and loads, and how the back button returns to the showroom. A test that
 * needs stored progress writes it before openLevels(), since opening the screen reads it. The
 * handlers are then called directly, and the outcome is read from the store, the log, the active
 * flags and the scene name. The drag test adds a scrolling behaviour to the same scene and feeds
 * it touch input.
 */
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "flow/level_selection_scroll.h"
#include "menu_fixture.h"

namespace {

using flowtest::MenuWorld;

struct Levels : MenuWorld {
  void SetUp() override {
    MenuWorld::SetUp();
    build();
  }
  void openLevels() {
    open(*levelPanel, *levelScript);
    world.frames(1);
  }
  // Gives the one-based numbers of the buttons whose mark is hidden, so marks hidden at indexes 0
  // and 1 give {1, 2}. It relies on the lock mark being the first child that build() gives each
  // button.
  std::vector<int> openMarks() const {
    std::vector<int> hidden;
    for (std::size_t i = 0; i < levelButtons.size(); ++i)
      if (!levelButtons[i]->child(0)->activeSelf()) hidden.push_back(static_cast<int>(i) + 1);
    return hidden;
  }
};

TEST_F(Levels, FreshStoreOpensOnlyLevelOneAndALockedPickShowsTheDialog) {
  openLevels();
  EXPECT_EQ(store->getInt("UnlockedLevel"), 1);
  EXPECT_EQ(store->getString("1"), "2 0");
  EXPECT_EQ(openMarks(), std::vector<int>{1});
  EXPECT_TRUE(world.logged("ads: show second-network interstitial"));
  levels->LoadLevel("2");
  // The number is stored even for a locked level; the lock only holds back the overlay and the
  // load.
  EXPECT_EQ(store->getInt("Level"), 2);
  EXPECT_TRUE(lockDialog->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
  // An open level loads within six frames in the next test, so ten are enough to show that no load
  // was started.
  world.frames(10);
  EXPECT_EQ(world->sceneName(), "") << "nothing loads";
  levels->OkButtonClick();
  EXPECT_FALSE(lockDialog->activeSelf());
}

TEST_F(Levels, PickingAnOpenLevelClicksTwiceAndLoadsItsScene) {
  openLevels();
  // Forgets sounds played while opening, so the count below covers LoadLevel() alone.
  audio->clearRecord();
  levels->LoadLevel("1");
  EXPECT_EQ(sounds("click"), 2);
  EXPECT_EQ(store->getInt("Level"), 1);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_TRUE(world.logged("Level 1"));
  world.frames(6);
  EXPECT_EQ(world->sceneName(), "Level1");
}

TEST_F(Levels, SelectlevelUsesTheLevelLastPicked) {
  openLevels();
  EXPECT_EQ(levels->levelNum, 1);
  // selectlevel() takes no argument and reads this field, so setting it stands in for a pick of
  // level 2.
  levels->levelNum = 2;
  levels->selectlevel();
  EXPECT_EQ(store->getInt("Level"), 2);
  EXPECT_TRUE(lockDialog->activeSelf());
  EXPECT_TRUE(world.logged("Level 2 is locked"));
}

TEST_F(Levels, UnlockedBeyondTheButtonsHidesEveryMarkAndNothingElse) {
  // One more than the 20 buttons: the loop that hides marks must stop at the last button, not at
  // the stored number.
  store->setInt("UnlockedLevel", 21);
  openLevels();
  EXPECT_EQ(openMarks().size(), 20u);
  EXPECT_EQ(store->getInt("UnlockedLevel"), 21);
  // This key is written on a first run, and a stored "UnlockedLevel" means this is not one.
  EXPECT_FALSE(store->hasKey("1"));
  EXPECT_FALSE(lockDialog->activeSelf());
}

TEST_F(Levels, UnlockActionRaisesTheLimitEachTime) {
  store->setInt("UnlockedLevel", 2);
  openLevels();
  // 2 plus three calls gives 5. No frame runs before the marks are checked, so the call itself has
  // to refresh them.
  for (int i = 0; i < 3; ++i) levels->unlocklevelbutton();
  EXPECT_EQ(store->getInt("UnlockedLevel"), 5);
  EXPECT_EQ(store->getInt("unlockleveladd"), 1);
  EXPECT_EQ(openMarks(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(Levels, NamesThatAreNotNumbersStoreNothing) {
  openLevels();
  // A lenient parser such as std::stoi would accept "3a" and " 4"; the last name is all digits but
  // does not fit a 32-bit int.
  for (const char* name : {"", "two", "3a", " 4", "99999999999"}) {
    levels->LoadLevel(name);
    EXPECT_FALSE(store->hasKey("Level")) << '"' << name << '"';
  }
  EXPECT_FALSE(lockDialog->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(Levels, BackReturnsToTheShowroomAfterOneSecond) {
  openLevels();
  levels->BackButton();
  // 0.95 and then 1.05 seconds enclose the one-second wait.
  world.seconds(0.95);
  EXPECT_FALSE(showroomPanel->activeSelf());
  world.seconds(0.1);
  EXPECT_TRUE(showroomPanel->activeSelf());
  EXPECT_TRUE(showroomScript->activeSelf());
  EXPECT_FALSE(levelPanel->activeSelf());
  EXPECT_FALSE(levelScript->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
}

// A 200-pixel finger drag to the left; the row is a widget row, inside a ScrollView or not.
struct LevelsDrag : Levels, ::testing::WithParamInterface<bool> {};

TEST_P(LevelsDrag, RowFollowsAFingerDragOfTwoHundredPixels) {
  const bool inScrollView = GetParam();
  openLevels();
  engine::GameObject* row = levelPanel->findChild("Row");
  auto& rect = row->addBehaviour<engine::ui::RectTransform>();
  if (inScrollView) levelPanel->addBehaviour<engine::ui::ScrollView>().content = row->handle();
  auto& scroll = levelScript->addBehaviour<flow::LevelSelectionScroll>();
  scroll.levels = row->handle();
  input->touchBegin(1, {600, 300});
  world.frames(1);
  // Four moves of 50 pixels take the finger from 600 to 400. The row's transform ends at -2, so
  // 100 pixels count as one unit there, while the rect position counts in pixels.
  for (int i = 1; i <= 4; ++i) {
    input->touchMove(1, {600.0f - 50.0f * i, 300});
    world.frames(1);
  }
  input->touchEnd(1, {400, 300});
  world.frames(2);
  EXPECT_NEAR(row->transform().localPosition().x, -2.0f, 1e-5f);
  EXPECT_NEAR(row->transform().localPosition().y, 0.0f, 1e-6f);
  // The view moves a row it scrolls by itself; moving it here too would move it twice as far.
  EXPECT_NEAR(rect.position.x, inScrollView ? 0.0f : -200.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(WidgetRow, LevelsDrag, ::testing::Bool());

}  // namespace

namespace {

// An "UnlockedLevel" the game cannot use opens level 1 and says so; it stays stored as it was.
TEST_F(Levels, AnUnlockedLevelBelowOneOpensLevelOne) {
  store->setInt("UnlockedLevel", -3);
  openLevels();
  EXPECT_EQ(openMarks(), std::vector<int>{1});
  EXPECT_EQ(store->getInt("UnlockedLevel"), -3);
  EXPECT_TRUE(world.logged("\"UnlockedLevel\" holds -3; playing with 1"));
}

// The key exists but holds text, so the screen plays with level 1 and must not write its first-run
// values over it.
TEST_F(Levels, AnUnlockedLevelOfTheWrongKindIsKept) {
  store->setString("UnlockedLevel", "five");
  openLevels();
  EXPECT_EQ(openMarks(), std::vector<int>{1});
  EXPECT_EQ(store->getString("UnlockedLevel"), "five");
  EXPECT_FALSE(store->hasKey("1")) << "not a first run";
}

}  // namespace
