/*
 * Tests the way from the tap-to-play panel through the main menu to the showroom, with the menu's
 * ads, rating prompt, exit dialog and links. The panels are linked by timed switches behind one
 * shared overlay and bar, so tests check just before and just after the delay. Tests that start at
 * the menu skip the first switch with open(). Ad and link activity is read from the log, and the
 * rating state from the store.
 */
#include "flow/quit_button.h"
#include "menu_fixture.h"

namespace {

using flowtest::MenuWorld;

struct Menu : MenuWorld {
  void SetUp() override {
    MenuWorld::SetUp();
    build();
  }
  // Opens the main menu panel, then leaves it again, as the showroom's back button does.
  void reopenMenu() {
    // Switching only the script off and on runs its enabling code again, which is what counts as
    // another opening.
    menuScript->setActive(false);
    menuScript->setActive(true);
  }
};

TEST_F(Menu, TapToPlayShowsTheMainMenuAfterThreeSecondsBehindTheOverlay) {
  world.frames(1);
  tab->TabPlay();
  EXPECT_FALSE(tabButton->activeSelf());
  EXPECT_TRUE(overlay->activeSelf());
  // 2.9 and then 3.1 seconds enclose the three-second switch.
  world.seconds(2.9);
  EXPECT_FALSE(menuPanel->activeSelf());
  // Read before the switch, because the switch puts the bar back to 0.
  const float barAtSwitch = loadingbar->value;
  EXPECT_GT(barAtSwitch, 100.0f - 1) << "the filler ran one unit per frame up to the top";
  world.seconds(0.2);
  EXPECT_TRUE(menuPanel->activeSelf());
  EXPECT_TRUE(menuScript->activeSelf());
  EXPECT_FALSE(tabPanel->activeSelf());
  EXPECT_FALSE(tabScript->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(tab->check);
  EXPECT_EQ(loadingbar->value, 0.0f) << "the main menu, created by the switch, starts the shared bar at 0";
  EXPECT_EQ(sounds("click"), 1);
}

TEST_F(Menu, FirstOpeningRequestsAdsAndCountsWithoutPrompting) {
  open(*menuPanel, *menuScript);
  world.frames(1);
  // The stored count runs one ahead of the openings: 2 after the first, 8 after the seventh.
  EXPECT_EQ(store->getInt("ShowRateDialog"), 2);
  EXPECT_FALSE(ratePrompt->activeSelf());
  // Created: banner and interstitial requested; enabled: banner shown; in that order.
  std::vector<std::string> ads;
  // Keeps lines that begin with the "ads: " prefix, in log order, and drops the start-up lines,
  // which are not requests of the menu.
  for (auto& l : world.logLines())
    if (l.rfind("ads: ", 0) == 0 && l.find("start") == std::string::npos) ads.push_back(l);
  EXPECT_EQ(ads, (std::vector<std::string>{"ads: request banner", "ads: request interstitial", "ads: show banner"}));
  EXPECT_EQ(world->time().timeScale, 1.0);
}

TEST_F(Menu, RatingPromptOnEveryThirdOpeningUntilRated) {
  std::vector<bool> shown;
  open(*menuPanel, *menuScript);
  shown.push_back(ratePrompt->activeSelf());
  // The first opening is done above, so i is the number of the opening; the prompt is due at 3 and
  // 6.
  for (int i = 2; i <= 7; ++i) {
    ratePrompt->setActive(false);  // the prompt's own close control
    reopenMenu();
    shown.push_back(ratePrompt->activeSelf());
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
  EXPECT_EQ(store->getInt("ShowRateDialog"), 8);

  menu->RateUsButton();
  EXPECT_EQ(store->getInt("AlreadyRated"), 1);
  EXPECT_FALSE(ratePrompt->activeSelf());
  EXPECT_TRUE(world.logged("open link: https://"));
  // Openings 9 and 12 lie in this range and would prompt again if the rating were ignored.
  for (int i = 8; i <= 12; ++i) {
    reopenMenu();
    EXPECT_FALSE(ratePrompt->activeSelf()) << "opening " << i;
  }
}

TEST_F(Menu, AlreadyRatedHidesAPromptTheSceneShowsAtFirst) {
  store->setInt("AlreadyRated", 1);
  // A count of 3 is due for a prompt, so the hidden prompt shows that the stored rating wins. The
  // count still moves on to 4.
  store->setInt("ShowRateDialog", 3);
  ratePrompt->setActive(true);
  open(*menuPanel, *menuScript);
  EXPECT_FALSE(ratePrompt->activeSelf());
  EXPECT_EQ(store->getInt("ShowRateDialog"), 4);
}

TEST_F(Menu, HeldBackKeyKeepsTheExitDialogAndReleasingDoesNotCloseIt) {
  open(*menuPanel, *menuScript);
  input->setKey("escape", true);
  world.frames(3);
  EXPECT_TRUE(exitDialog->activeSelf());
  // The release gets frames of its own, since a menu that reacted to the key going up would close
  // the dialog only now.
  input->setKey("escape", false);
  world.frames(2);
  EXPECT_TRUE(exitDialog->activeSelf());
  menu->ExitDialogNoButton();
  EXPECT_FALSE(exitDialog->activeSelf());
  menu->ExitDialogYesButton();
  EXPECT_TRUE(world->system<engine::Device>()->quitRequested());
}

TEST_F(Menu, TheQuitButtonShowsOnlyWhereQuittingMeansSomething) {
  for (const bool canQuit : {true, false}) {
    SCOPED_TRACE(canQuit ? "desktop" : "browser");
    engine::DevicePlatform platform;
    platform.canQuit = canQuit;
    // Set before the button is created, so the button finds the right platform whichever of its
    // callbacks asks.
    world->system<engine::Device>()->setPlatform(platform);
    engine::GameObject& quit = object(canQuit ? "Quit Button" : "Quit Button (browser)");
    quit.addBehaviour<flow::QuitButton>();
    world.frames(1);
    EXPECT_EQ(quit.activeSelf(), canQuit);
  }
}

TEST_F(Menu, PlayShowsAnInterstitialAndOpensTheShowroomWithItsCamera) {
  open(*menuPanel, *menuScript);
  world.frames(1);
  menu->Play();
  EXPECT_TRUE(world.logged("ads: hide banner"));
  // No interstitial is ready in this world, and the switch to the showroom must go on without one.
  EXPECT_TRUE(world.logged("ads: no interstitial ready"));
  EXPECT_TRUE(overlay->activeSelf());
  world.seconds(3.05);
  EXPECT_TRUE(showroomPanel->activeSelf());
  EXPECT_TRUE(showroomScript->activeSelf());
  EXPECT_FALSE(menuPanel->activeSelf());
  EXPECT_FALSE(menuScript->activeSelf());
  EXPECT_FALSE(menuCam->activeSelf());
  EXPECT_TRUE(vehicleCam->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(menu->check);
  // One more frame lets the newly enabled showroom store its first vehicle and write the money
  // text.
  world.frames(1);
  EXPECT_EQ(store->getInt("Vehicle1"), 1);
  EXPECT_EQ(money->text, " $ 0");
}

TEST_F(Menu, LinksOpenThroughTheDeviceFromTheLinksFile) {
  open(*menuPanel, *menuScript);
  menu->MoreAppsButton();
  menu->inhouse();
  menu->facebook();
  // The count is by common prefix, one line for each of the three calls.
  EXPECT_EQ(world.logged("open link: https://curbside.example.org/"), 3);
  EXPECT_EQ(sounds("click"), 1) << "only the store button clicks";
}

}  // namespace
