/*
 * Tests the house ads, mostly through the facade, by stepping a test world: loading, showing,
 * closing and paying. A load takes 0.5 seconds, so a wait of 0.6 is enough for a reply, and a
 * shorter one shows that nothing comes early. Interstitials can be closed after 3 seconds,
 * rewarded videos after 2, and a video runs for 5. A Wallet in the world counts payments, and a
 * second fixture repeats the setup with a headless player that closes ads by itself.
 */
#include <thread>

#include "ads_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"

namespace adstest {
namespace {

// Counts the rewarded-ad-completed event, as the showroom's listener would be paid.
struct Wallet : engine::Behaviour {
  int paid = 0;
  void GiveReward() { ++paid; }
};

struct HouseAdsTest : AdsWorld {
  Wallet* wallet = nullptr;
  void SetUp() override {
    // Wallet is registered by name because the listener below refers to it as "Wallet" and to its
    // operation as "GiveReward".
    world.registry.add<Wallet>("Wallet").op("GiveReward", &Wallet::GiveReward);
    AdsWorld::SetUp();
    wallet = &world->createObject("Wallet").addBehaviour<Wallet>();
    facade->addRewardedListener({wallet->gameObject().handle(), "Wallet", "GiveReward", {}});
  }
};

TEST_F(HouseAdsTest, ALoadIsAnsweredOnTheMainThreadAfterTheNetworkDelayNotBefore) {
  const auto mainThread = std::this_thread::get_id();
  std::thread::id answeredOn;
  double answeredAt = -1;
  house->loadNativeAd(
      {"unit", "device"},
      [&](std::shared_ptr<ads::NativeAd> ad) {
        answeredOn = std::this_thread::get_id();
        answeredAt = world->time().realTime;
        EXPECT_FALSE(ad->headline.empty());
        EXPECT_FALSE(ad->adChoicesImage.empty());
      },
      [](const std::string& m) { ADD_FAILURE() << m; });
  // No frame has run since the request, so this is still the time it was made.
  const double askedAt = world->time().realTime;
  EXPECT_LT(answeredAt, 0) << "never inside the request";
  world.seconds(0.4);
  EXPECT_LT(answeredAt, 0);
  world.seconds(0.2);
  EXPECT_EQ(answeredOn, mainThread);
  // The reply is delivered on a frame, so it may come up to one frame after the 0.5 seconds are
  // over.
  EXPECT_NEAR(answeredAt - askedAt, 0.5, kDt + 1e-9);
}

TEST_F(HouseAdsTest, ARewardedVideoPaysOnceWhenWatchedToItsEndAndNothingWhenClosedEarly) {
  struct Case {
    const char* name;
    double closeAfter;  // < 0: watch it to the end
    int paid;
  } cases[] = {{"watched", -1, 1}, {"closed early", 2.5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wallet->paid = 0;
    facade->loadRewardedAd();
    world.seconds(0.6);
    ASSERT_TRUE(house->ready(ads::HouseAds::Slot::Rewarded));
    facade->showRewardedAd();
    ASSERT_TRUE(house->fullScreenShowing());
    if (c.closeAfter >= 0) {
      world.seconds(1.0);
      tap(closeButton());  // too soon: no close button yet
      EXPECT_TRUE(house->fullScreenShowing());
      // With closeAfter 2.5 this waits another 1.5 seconds, past the 2 seconds at which the button
      // appears but short of the 5 that earn the reward.
      world.seconds(c.closeAfter - 1.0);
      tap(closeButton());
      EXPECT_FALSE(house->fullScreenShowing());
    }
    // Six seconds outlast the five-second video, so a payment that is due has been made and a
    // wrong one would show.
    world.seconds(6);
    EXPECT_EQ(wallet->paid, c.paid);
    // A watched video stays up after it ends, since this player is not headless.
    if (house->fullScreenShowing()) tap(closeButton());
    EXPECT_FALSE(house->fullScreenShowing());
    world.seconds(6);
    EXPECT_EQ(wallet->paid, c.paid) << "a video pays at most once";
  }
}

TEST_F(HouseAdsTest, WithNoVideoReadyTheLongToastShowsAndANewVideoLoads) {
  facade->showRewardedAd();
  EXPECT_EQ(dialogs->toastsShowing(), 1u);
  EXPECT_FALSE(house->fullScreenShowing());
  // The failed show itself asks for a video, so the wait below ends with one ready without a call
  // to loadRewardedAd().
  EXPECT_EQ(world.logged("ads: load rewarded ad"), 1);
  world.seconds(0.6);
  EXPECT_TRUE(house->ready(ads::HouseAds::Slot::Rewarded));
  EXPECT_EQ(wallet->paid, 0);
}

TEST_F(HouseAdsTest, AnInterstitialTakesEveryTapUntilItsDelayedCloseButtonIsPressed) {
  // A widget button and a gui button under the ad: neither may see the taps meant for the ad.
  GameObject& canvas = world->createObject("Canvas");
  canvas.addBehaviour<ui::Canvas>();
  canvas.addBehaviour<ui::RectTransform>();
  GameObject& under = world->createObject("Under", &canvas);
  under.addBehaviour<ui::Image>();
  int clicks = 0, guiPresses = 0;
  under.addBehaviour<ui::Button>().clickListeners.push_back([&] { ++clicks; });
  struct GuiUnder : engine::Behaviour {
    int* presses = nullptr;
    void onGui() override {
      if (ui::guiButton({0, 0, 1280, 720}, "under")) ++*presses;
    }
  };
  world->createObject("Gui").addBehaviour<GuiUnder>().presses = &guiPresses;

  facade->showInterstitial();
  EXPECT_EQ(world.logged("ads: no interstitial ready"), 1);
  facade->requestInterstitial();
  world.seconds(0.6);
  facade->showInterstitial();
  ASSERT_TRUE(house->fullScreenShowing());
  EXPECT_FALSE(house->ready(ads::HouseAds::Slot::Interstitial)) << "a shown ad is used up";
  tap({640, 360});
  tap(closeButton());
  EXPECT_TRUE(house->fullScreenShowing()) << "no close button before three seconds";
  world.seconds(3.0);
  EXPECT_TRUE(house->closeButtonShowing());
  tap(closeButton());
  EXPECT_FALSE(house->fullScreenShowing());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(guiPresses, 0);
  // The same tap now reaches both buttons, which proves that the zero counts above came from the
  // ad and not from buttons that never worked.
  tap({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(guiPresses, 1);
}

TEST_F(HouseAdsTest, TheBannerShowsOnceLoadedUntilHiddenAndDestroyDropsALoadingInterstitial) {
  facade->requestBanner();
  EXPECT_FALSE(house->bannerShowing());
  world.seconds(0.6);
  EXPECT_TRUE(house->bannerShowing());
  facade->hideBanner();
  EXPECT_FALSE(house->bannerShowing());
  facade->showBanner();
  EXPECT_TRUE(house->bannerShowing());
  EXPECT_FALSE(house->fullScreenShowing()) << "a banner takes no taps";

  facade->requestInterstitial();
  // Destroyed with no frame in between, while the load is still pending.
  facade->destroyInterstitial();
  world.seconds(0.6);
  EXPECT_FALSE(house->ready(ads::HouseAds::Slot::Interstitial)) << "the late reply is dropped";
}

TEST_F(HouseAdsTest, WithLoadsSwitchedOffEveryLoadFailsAndNothingShows) {
  facade->setLoadsFail(true);
  std::string failure;
  facade->requestInterstitial();
  facade->loadRewardedAd();
  house->loadNativeAd(
      {"unit", "device"}, [](std::shared_ptr<ads::NativeAd>) { ADD_FAILURE(); },
      [&](const std::string& m) { failure = m; });
  world.seconds(0.6);
  EXPECT_NE(failure, "");
  EXPECT_EQ(world.logged("interstitial failed to load"), 1);
  EXPECT_EQ(world.logged("rewarded ad failed to load"), 1);
  facade->showInterstitial();
  facade->showRewardedAd();
  EXPECT_FALSE(house->fullScreenShowing());
  // The one toast comes from showRewardedAd(); an interstitial that is not ready puts up none.
  EXPECT_EQ(dialogs->toastsShowing(), 1u);
}

struct HeadlessAdsTest : HouseAdsTest {
  // HouseAdsTest::SetUp() is not called, because it would build a world that is not headless, and
  // build() may run only once per test.
  void SetUp() override {
    world.registry.add<Wallet>("Wallet").op("GiveReward", &Wallet::GiveReward);
    build(true);
    wallet = &world->createObject("Wallet").addBehaviour<Wallet>();
    facade->addRewardedListener({wallet->gameObject().handle(), "Wallet", "GiveReward", {}});
  }
};

TEST_F(HeadlessAdsTest, AHeadlessPlayerClosesAdsAsSoonAsTheyCanBeAndWatchesVideosToTheEnd) {
  facade->requestInterstitial();
  facade->loadRewardedAd();
  world.seconds(0.6);
  facade->showInterstitial();
  // 2.9 seconds is just short of the 3 that the close button needs, and the 0.2 after it goes just
  // past.
  world.seconds(2.9);
  EXPECT_TRUE(house->fullScreenShowing());
  world.seconds(0.2);
  EXPECT_FALSE(house->fullScreenShowing());
  // The video loaded at the start is still ready after the interstitial; 4.9 and 5.1 seconds
  // straddle its end.
  facade->showRewardedAd();
  world.seconds(4.9);
  EXPECT_TRUE(house->fullScreenShowing());
  EXPECT_EQ(wallet->paid, 0);
  world.seconds(0.2);
  EXPECT_EQ(wallet->paid, 1);
  world.frames(1);
  EXPECT_FALSE(house->fullScreenShowing());
}

}  // namespace
}  // namespace adstest
