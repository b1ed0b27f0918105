/*
 * Checks the result screen, which takes a level's outcome, earnings, time and number from the
 * store, banks the money, shows the matching panel and then offers next, restart, menu and rating.
 * Every test follows one order: prefs first, through leftByLevel, then build, because the screen
 * reads them as it comes up. After that the tests call the button handlers directly and run frames
 * until the scene change has gone through.
 */
#include "flow/final_game_over.h"

#include <climits>

#include "flow_fixture.h"

namespace {

using flowtest::FlowWorld;
using flowtest::ref;

// The result scene in miniature, built after the prefs a level would have left.
struct Result : FlowWorld {
  // Filled in by build and good only for the world it filled; after another SetUp they are stale
  // until build runs again.
  engine::GameObject *crash = nullptr, *timeUp = nullptr, *complete = nullptr, *prompt = nullptr;
  engine::GameObject *next = nullptr, *overlay = nullptr, *nativeAd = nullptr;
  engine::Handle<engine::ui::Text> earning, time;
  // Hides the base fixture's member of the same name, so in these tests screen means the result
  // screen and not the device's.
  flow::FinalGameOver* screen = nullptr;

  void SetUp() override {
    // Has to come first: it starts the fresh world and fetches the scene switcher that stubScenes
    // adds to.
    FlowWorld::SetUp();
    stubScenes({"Mainmenu", "Level5", "Level7", "Level20"});
  }
  void leftByLevel(const std::string& outcome, int level, int earned, int secondsLeft) {
    store->setInt("Earning", earned);
    store->setInt("Time", secondsLeft);
    store->setString("GameOver", outcome);
    store->setInt("Level", level);
  }
  void build() {
    facadeObject();
    crash = &object("Crash", nullptr, false);
    timeUp = &object("TimeUp", nullptr, false);
    complete = &object("Complete", nullptr, false);
    prompt = &object("RatePrompt", nullptr, false);
    next = &object("Next");
    nativeAd = &object("NativeAdCanvas");
    overlay = &object("Loading", nullptr, false);
    earning = label("Earning");
    time = label("Time");
    // Kept inactive while its references are filled in, then switched on and given a frame, so the
    // screen never starts with half of its fields set.
    engine::GameObject& o = object("GameOver", nullptr, false);
    // Keeps the source silent by itself, so the sounds counted are those the screen chose to play.
    o.addBehaviour<engine::AudioSource>().playOnAwake = false;
    screen = &o.addBehaviour<flow::FinalGameOver>();
    screen->crash = ref(*crash);
    screen->timeUp = ref(*timeUp);
    screen->levelComplete = ref(*complete);
    screen->earningTxt = ref(earning->gameObject());
    screen->timeTxt = ref(time->gameObject());
    screen->dialog = ref(*prompt);
    screen->NativeAdCanvas = ref(*nativeAd);
    screen->levelCompleteClip = "level_complete";
    screen->CrashClip = "crash";
    screen->NextButtonSkip = ref(*next);
    screen->loading = ref(*overlay);
    screen->loadingbar = bar(*overlay);
    o.setActive(true);
    world.frames(1);
  }
  // Joins the names of all active panels, so two showing at once fail the comparison just as a
  // wrong one does, and none gives an empty string.
  std::string panel() const {
    std::string s;
    if (crash->activeSelf()) s += "crash ";
    if (timeUp->activeSelf()) s += "timeUp ";
    if (complete->activeSelf()) s += "complete ";
    return s;
  }
};

TEST_F(Result, OutcomesTable) {
  struct Case {
    const char* outcome;
    int level, unlocked, rateUs, earned, secondsLeft;
    const char* panel;
    const char* sound;
    int unlockedAfter;
    bool prompt;
  };
  // Finishing the newest level unlocks one more, 6 to 7 and even 20 to 21, while finishing level 4
  // with 9 unlocked leaves 9. Outcomes without a panel of their own play no sound and unlock
  // nothing.
  const Case cases[] = {
      {"Crash", 4, 4, 0, 0, 0, "crash ", "crash", 4, false},
      {"TimeUp", 6, 6, 0, 0, 0, "timeUp ", "crash", 6, false},
      {"LevelComplete", 4, 9, 0, 250, 42, "complete ", "level_complete", 9, false},
      {"LevelComplete", 6, 6, 0, 250, 17, "complete ", "level_complete", 7, true},
      {"LevelComplete", 6, 6, 1, 250, 17, "complete ", "level_complete", 7, false},
      {"LevelComplete", 20, 20, 0, 250, 3, "complete ", "level_complete", 21, false},
      {"GameOver", 6, 6, 0, 250, 5, "", "", 6, false},
      {"", 6, 6, 0, 0, 0, "", "", 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.outcome) + " at level " + std::to_string(c.level));
    // Run by hand so that each row starts with an empty store and a new world; the fixture does
    // this only once per test.
    TearDown();
    SetUp();
    store->setInt("TotalEarning", 1000);
    store->setInt("UnlockedLevel", c.unlocked);
    store->setInt("RateUs", c.rateUs);
    leftByLevel(c.outcome, c.level, c.earned, c.secondsLeft);
    build();
    EXPECT_EQ(store->getInt("TotalEarning"), 1000 + c.earned) << "banked for every outcome";
    EXPECT_EQ(screen->totalEarning, 1000 + c.earned);
    EXPECT_EQ(time->text, " " + std::to_string(c.secondsLeft) + " Sec");
    EXPECT_EQ(earning->text, " $ " + std::to_string(c.earned));
    EXPECT_EQ(panel(), c.panel);
    EXPECT_EQ(audio->played().size(), std::string(c.sound).empty() ? 0u : 1u);
    if (!std::string(c.sound).empty()) {
      EXPECT_EQ(sounds(c.sound), 1);
    }
    EXPECT_EQ(store->getInt("UnlockedLevel"), c.unlockedAfter);
    EXPECT_EQ(prompt->activeSelf(), c.prompt);
    // "Rateus" and "RateUs" are two separate keys. The first is set when the prompt shows; the
    // second, already at 1, keeps the prompt away.
    EXPECT_EQ(store->getInt("Rateus"), c.prompt ? 1 : 0);
    EXPECT_EQ(store->getInt("RateUs"), c.rateUs) << "showing the prompt never silences it";
    EXPECT_EQ(next->activeSelf(), c.level != 20);
  }
}

TEST_F(Result, NextAtLevelTwentyDoesNothingAtAll) {
  leftByLevel("LevelComplete", 20, 250, 3);
  build();
  // Drops what building the screen logged, so that the empty log below speaks for Next alone.
  world.clearLog();
  screen->Next();
  world.frames(10);
  EXPECT_EQ(store->getInt("Level"), 20);
  EXPECT_TRUE(nativeAd->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(world.logLines().empty()) << "no interstitial either";
  EXPECT_EQ(world->sceneName(), "");
}

TEST_F(Result, NextLoadsTheFollowingLevelBehindTheBar) {
  leftByLevel("LevelComplete", 6, 250, 3);
  build();
  screen->Next();
  // These effects are checked before any frame runs, so they must happen inside the call. Only the
  // scene change itself takes the frames that follow.
  EXPECT_FALSE(nativeAd->activeSelf());
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_TRUE(world.logged("ads: no interstitial ready"));
  EXPECT_EQ(store->getInt("Level"), 7);
  world.frames(6);
  EXPECT_EQ(world->sceneName(), "Level7");
}

TEST_F(Result, RestartReloadsTheLevelAtFullSpeedAndMenuGoesHome) {
  leftByLevel("Crash", 5, 0, 0);
  world->time().timeScale = 0.01;
  build();
  screen->Restart();
  EXPECT_EQ(world->time().timeScale, 1.0);
  world.frames(6);
  EXPECT_EQ(world->sceneName(), "Level5");

  TearDown();
  SetUp();
  leftByLevel("Crash", 5, 0, 0);
  // Game time almost stands still here, yet the menu has to arrive within six frames, so loading
  // cannot wait for scaled time to pass.
  world->time().timeScale = 0.01;
  build();
  screen->mainMenu();
  world.frames(6);
  EXPECT_EQ(world->sceneName(), "Mainmenu");
  EXPECT_EQ(world->time().timeScale, 0.01) << "only restart resets the time scale";
}

TEST_F(Result, RateNowSilencesTheResultPromptOnly) {
  leftByLevel("LevelComplete", 3, 250, 3);
  build();
  ASSERT_TRUE(prompt->activeSelf());
  screen->rateusnow();
  EXPECT_EQ(store->getInt("RateUs"), 1);
  EXPECT_FALSE(store->hasKey("AlreadyRated"));
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_TRUE(world.logged("open link: https://curbside.example.org/rate"));
}

TEST_F(Result, BankingTwiceBanksTwiceAndSaturatesAtTheTop) {
  // Adding 250 would pass the largest int by 150, so the total has to stop there instead of
  // wrapping to a negative sum.
  store->setInt("TotalEarning", INT_MAX - 100);
  leftByLevel("LevelComplete", 4, 250, 3);
  build();
  EXPECT_EQ(store->getInt("TotalEarning"), INT_MAX);
  EXPECT_EQ(flow::FinalGameOver::instance, screen);
}

}  // namespace

namespace {

// A "Level" no level scene carries (a hand-edited or damaged store) restarts the nearest level there is.
TEST_F(Result, RestartWithALevelOutOfRangePlaysTheNearestLevel) {
  for (const auto& [stored, scene] : {std::pair{0, "Level1"}, std::pair{-7, "Level1"}, std::pair{99, "Level20"}}) {
    SCOPED_TRACE(stored);
    TearDown();
    SetUp();
    // SetUp registers "Level20" but not "Level1", which the two low values need.
    stubScenes({"Level1"});
    leftByLevel("Crash", stored, 0, 0);
    build();
    screen->Restart();
    world.frames(6);
    EXPECT_EQ(world->sceneName(), scene);
    // The log has to name the value as it was stored, not the level played instead.
    EXPECT_TRUE(world.logged("\"Level\" holds " + std::to_string(stored)));
  }
}

}  // namespace
